// kardolan-cli as a script would use it.

#include "TCardStream.h"
#include "TQSLCard.h"
#include "TQSLDataLabel.h"
#include "TQSLImage.h"
#include "TByteReader.h"
#include "CardLimitFixtures.h"
#include "CardLimits.h"
#include "TTmpfs.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>

// Each slot runs the built command-line tool as a child process through Run, then checks its exit
// code, its standard output and error, and the files it leaves behind. initTestCase must run
// first, because most slots read FCard or FLargeCard, which it writes.
class TestCli : public QObject
{
    Q_OBJECT

private slots:
    // Builds the two cards the other slots share. QTest calls it once, before any other slot.
    void initTestCase();
    void info();
    void infoRescalesAndAppliesVersionRules();
    void render();
    void renderFormats_data();
    void renderFormats();
    void convert();
    void packedProjects();
    void twoSidedProjects();
    void errors_data();
    void errors();
    void versionsTheDesignerRefuses_data();
    void versionsTheDesignerRefuses();
    void relativePaths();
    void renderIsBounded();
    void renderZoomsTheBackground();
    void cardLimits();
    void targetsKeepWhatTheUserSet_data();
    void targetsKeepWhatTheUserSet();
    void fullDiskKeepsTheTarget_data();
    void fullDiskKeepsTheTarget();
    void plainCardsAreReadInPlace();
    void longNamesStayOutOfTheTemporaryFolder();
    void killedRunsLeaveNothingForLong();
    void packingErrorsInRussian();
    void messagesInTheInterfaceLanguage_data();
    void messagesInTheInterfaceLanguage();

private:
    // The command that writes Target from Card, for each writing command of the tool.
    static QStringList Writing(const QString &Command, const QString &Card, const QString &Target);
    // The outcome of one run of the tool.
    struct TRun
    {
        // The child's exit code, or -1 when the run did not finish within Run's 30-second wait.
        int Code;
        // Raw bytes the child wrote to standard output and standard error. Tests decode them as
        // UTF-8 before matching Russian text.
        QByteArray Out, Err;
    };
    // TempDir, when given, stands for the system's temporary folder.
    TRun Run(const QStringList &Args, const QString &WorkingDir = QString(), const QString &TempDir = QString());
    // Writes Bytes to Name inside FDir. A failing check here returns only from this helper, but
    // QTest still marks the calling test failed.
    void WriteBytes(const QString &Name, const QByteArray &Bytes);
    // Resolves Name inside FDir, the folder every test writes to.
    QString Path(const QString &Name) const { return FDir.filePath(Name); }

    // Removed with all its contents when the test object is destroyed, so cards, outputs and the
    // config folder do not outlive the run.
    QTemporaryDir FDir;
    // Set by initTestCase. FCard holds three components; FLargeCard holds the same three plus a
    // noisy background covering the whole card, so its outputs are large.
    QString FCard, FLargeCard;
};

// Starts the tool with Args and waits at most 30 seconds. On a timeout it returns code -1 with
// empty output, so any comparison with an expected code fails.
TestCli::TRun TestCli::Run(const QStringList &Args, const QString &WorkingDir, const QString &TempDir)
{
    QProcess Process;
    // An empty WorkingDir leaves the child in the test's own working folder. Tests pass
    // FDir.path() when their arguments use relative names.
    Process.setWorkingDirectory(WorkingDir);
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.remove(QStringLiteral("DISPLAY")); // it needs none
    // The designer's remembered language and the print manager's sheets are the test's own.
    Env.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("config")));
    // Only a non-empty TempDir replaces TMPDIR; otherwise the child sees the system's temporary
    // folder.
    if (!TempDir.isEmpty())
        Env.insert(QStringLiteral("TMPDIR"), TempDir);
    Process.setProcessEnvironment(Env);
    // The executable's path comes from a string macro. The child inherits the test process's
    // umask, which targetsKeepWhatTheUserSet relies on.
    Process.start(QStringLiteral(KARDOLAN_CLI), Args);
    if (!Process.waitForFinished(30000))
        return {-1, {}, {}};
    // Both channels are read only after the process has ended; until then QProcess keeps them
    // buffered.
    return {Process.exitCode(), Process.readAllStandardOutput(), Process.readAllStandardError()};
}

// Creates the cards that every later slot reads.
void TestCli::initTestCase()
{
    // Every Path() call below depends on the temporary folder existing.
    QVERIFY(FDir.isValid());
    TQSLCard Card;
    Card.resize(400, 250);
    Card.SetColor(0x00F0F0F0);
    // Add returns an index that Items turns back into the component; the cast relies on qkData
    // creating a data label. The label's box at (16,16), 201×41, is what render's pixel window and
    // info's width check use.
    auto *Data = static_cast<TQSLDataLabel *>(Card.Items(Card.Add(qkData, true, 16, 16, 201, 41)));
    Data->SetFieldName(QStringLiteral("Позывной"));
    Data->SetFont({QStringLiteral("Verdana"), 16, fsBold, 0x000080});
    // With NoGrouping set, render draws only the first line of a multi-line value, as render()
    // checks.
    Data->SetNoGrouping(true);
    // An image component at (240,16) holding a 20×10 picture. info reports that picture's width as
    // 20 and its depth as 32.
    auto *Image = static_cast<TQSLImage *>(Card.Items(Card.Add(qkImage, true, 240, 16, 61, 41)));
    QImage Picture(20, 10, QImage::Format_RGB32);
    Picture.fill(Qt::darkGreen);
    Image->Picture().SetImage(Picture);
    // A rectangle at (16,100), 81×41, with a gradient fill. info reports fillStyle 1 for it, and
    // the thumbnails in render() probe its area.
    TQSLComponent *Rect = Card.Items(Card.Add(qkRectangle, true, 16, 100, 81, 41));
    Rect->SetFillStyle(fsGradient);
    Rect->SetForeColor(0x00FF0000);
    FCard = Path(QStringLiteral("card.qsl"));
    // Saved before the background is added below, so FCard keeps only these three components.
    Card.SaveToFile(FCard, false);

    // A card whose files are large enough to be cut short by a nearly full
    // drive: a noisy photograph over the whole card.
    QImage Photo(400, 250, QImage::Format_RGB32);
    // Each pixel comes from one linear congruential step (multiplier 1103515245, increment 12345).
    // Shifting out the low 8 bits leaves 24 bits, which setPixel takes as RGB, so the picture
    // compresses poorly.
    quint32 Seed = 12345;
    for (int y = 0; y < Photo.height(); ++y)
        for (int x = 0; x < Photo.width(); ++x) {
            Seed = Seed * 1103515245u + 12345u;
            Photo.setPixel(x, y, Seed >> 8);
        }
    // The same Card object gains a fourth component covering all 400×250, so FLargeCard is FCard
    // plus this background.
    auto *Background = static_cast<TQSLImage *>(Card.Items(Card.Add(qkImage, true, 0, 0, 400, 250)));
    Background->Picture().SetImage(Photo);
    FLargeCard = Path(QStringLiteral("large.qsl"));
    Card.SaveToFile(FLargeCard, false);
}

// Checks the JSON that info prints for FCard, field by field.
void TestCli::info()
{
    // No working folder is needed, because FCard is an absolute path.
    const TRun R = Run({QStringLiteral("info"), FCard});
    QCOMPARE(R.Code, 0);
    const QJsonObject Card = QJsonDocument::fromJson(R.Out).object();
    // A card saved by SaveToFile reports version 1024 at 96 ppi; convert --old-format writes 768
    // instead.
    QCOMPARE(Card.value(QStringLiteral("version")).toInt(), 1024);
    QCOMPARE(Card.value(QStringLiteral("ppi")).toInt(), 96);
    QCOMPARE(Card.value(QStringLiteral("width")).toInt(), 400);
    // toInteger keeps the colour as a 64-bit value that matches the 0x00F0F0F0 set in
    // initTestCase.
    QCOMPARE(Card.value(QStringLiteral("color")).toInteger(), 0x00F0F0F0);
    QCOMPARE(Card.value(QStringLiteral("border")), QJsonValue(true));
    // FCard has no background picture, so the key is present with a JSON null. A missing key would
    // be undefined, not null.
    QVERIFY(Card.value(QStringLiteral("picture")).isNull());
    const QJsonArray Components = Card.value(QStringLiteral("components")).toArray();
    // Components come in the order they were added: data label, image, rectangle.
    QCOMPARE(Components.size(), 3);
    const QJsonObject Data = Components.at(0).toObject();
    QCOMPARE(Data.value(QStringLiteral("kind")).toInt(), 2);
    // The caption is the field name in braces. render leaves this placeholder out when the field
    // is unfilled.
    QCOMPARE(Data.value(QStringLiteral("caption")).toString(), QStringLiteral("{Позывной}"));
    QCOMPARE(Data.value(QStringLiteral("fieldName")).toString(), QStringLiteral("Позывной"));
    QCOMPARE(Data.value(QStringLiteral("fontSize")).toInt(), 16);
    // fontStyle 1 and fontColor 0x80 are the numeric forms of the fsBold and 0x000080 given to
    // SetFont.
    QCOMPARE(Data.value(QStringLiteral("fontStyle")).toInt(), 1);
    QCOMPARE(Data.value(QStringLiteral("fontColor")).toInt(), 0x80);
    QCOMPARE(Data.value(QStringLiteral("noGrouping")), QJsonValue(true));
    QCOMPARE(Data.value(QStringLiteral("width")).toInt(), 201);
    // The data label was given no fore colour, so it reports clNone.
    QCOMPARE(Data.value(QStringLiteral("foreColor")).toInteger(), qint64(clNone));
    // For the image component, picture is an object giving the stored picture's width and bit
    // depth.
    const QJsonObject Picture = Components.at(1).toObject().value(QStringLiteral("picture")).toObject();
    QCOMPARE(Picture.value(QStringLiteral("width")).toInt(), 20);
    QCOMPARE(Picture.value(QStringLiteral("bitDepth")).toInt(), 32);
    QCOMPARE(Components.at(2).toObject().value(QStringLiteral("fillStyle")).toInt(), 1);
    // The rectangle holds no picture, so its picture key is null too.
    QVERIFY(Components.at(2).toObject().value(QStringLiteral("picture")).isNull());
}

// Patches a saved card's header and checks that info rescales sizes and drops settings the patched
// version cannot hold.
void TestCli::infoRescalesAndAppliesVersionRules()
{
    QFile File(FCard);
    QVERIFY(File.open(QIODevice::ReadOnly));
    QByteArray Bytes = File.readAll();
    // Offset 256 holds the version, the same offset versionsTheDesignerRefuses writes. The 120
    // written at offset 265 is what info then reports as ppi.
    PutInt32(Bytes, 256, 768);
    PutInt32(Bytes, 265, 120);
    const QString Changed = Path(QStringLiteral("changed.qsl"));
    QFile Out(Changed);
    QVERIFY(Out.open(QIODevice::WriteOnly));
    Out.write(Bytes);
    Out.close();
    // The patched bytes go to a new file, so FCard stays unchanged for the other slots.
    const TRun R = Run({QStringLiteral("info"), Changed});
    QCOMPARE(R.Code, 0);
    const QJsonObject Card = QJsonDocument::fromJson(R.Out).object();
    QCOMPARE(Card.value(QStringLiteral("ppi")).toInt(), 120);
    // Sizes are scaled from the file's 120 ppi to 96: 400 × 96 / 120 = 320.
    QCOMPARE(Card.value(QStringLiteral("width")).toInt(), 320);
    const QJsonArray Components = Card.value(QStringLiteral("components")).toArray();
    // 201 × 96 / 120 = 160.8, which rounds to 161.
    QCOMPARE(Components.at(0).toObject().value(QStringLiteral("width")).toInt(), 161);
    // At version 768 the label's noGrouping reads false and the rectangle's fillStyle reads 0,
    // although both were set otherwise when FCard was saved.
    QCOMPARE(Components.at(0).toObject().value(QStringLiteral("noGrouping")), QJsonValue(false));
    QCOMPARE(Components.at(2).toObject().value(QStringLiteral("fillStyle")).toInt(), 0);
}

// Renders FCard with and without a filled-in field, then as thumbnails, and probes pixels.
void TestCli::render()
{
    // The two renders at zoom 2 differ only in the filled-in data field.
    const QString Plain = Path(QStringLiteral("plain.png")), Filled = Path(QStringLiteral("filled.png"));
    QCOMPARE(Run({QStringLiteral("render"), FCard, Plain, QStringLiteral("--zoom"), QStringLiteral("2")}).Code, 0);
    // The lower-case key matches the field "Позывной", so matching ignores case. The value holds a
    // literal backslash-n, which the tool reads as a line break; only the first line is drawn
    // because of NoGrouping.
    QCOMPARE(Run({QStringLiteral("render"), FCard, Filled, QStringLiteral("--zoom"), QStringLiteral("2"),
                  QStringLiteral("--set"), QStringLiteral("позывной=UA3ABC\\nUR5XYZ")})
                 .Code,
             0);
    const QImage A(Plain), B(Filled);
    // Zoom 2 doubles the 400×250 card.
    QCOMPARE(A.size(), QSize(800, 500));
    // The placeholder is left out; the filled-in value (its first line: no grouping) is drawn.
    int TextPixels = 0, Differences = 0;
    // The window x 34..429, y 34..109 lies inside the label's zoomed box, which runs 32..434 by
    // 32..114 (16×2 to 217×2 and 16×2 to 57×2).
    for (int y = 34; y < 110; ++y)
        for (int x = 34; x < 430; ++x) {
            // A pixel counts as text when red is above 60 and blue below 60, so the label colour
            // is drawn as a dark red.
            TextPixels += qRed(B.pixel(x, y)) > 60 && qBlue(B.pixel(x, y)) < 60; // font colour $000080
            Differences += A.pixel(x, y) != B.pixel(x, y);
        }
    // Both counts must pass 50, so a few stray pixels alone cannot satisfy the check.
    QVERIFY(TextPixels > 50);
    QVERIFY(Differences > 50);
    // In the unfilled render the whole window stays the card colour (240,240,240): the {Позывной}
    // placeholder is not drawn.
    for (int y = 34; y < 110; ++y)
        for (int x = 34; x < 430; ++x)
            QCOMPARE(A.pixel(x, y), qRgb(240, 240, 240));

    // A thumbnail: the whole card drawn smaller (or larger), its longer side
    // the size asked for.
    const QString Small = Path(QStringLiteral("small.png")), Large = Path(QStringLiteral("large.png"));
    // With --size 128 the longer side, 400, becomes 128. That is a factor of 0.32, so 250 becomes
    // 80.
    QCOMPARE(Run({QStringLiteral("render"), FCard, Small, QStringLiteral("--size"), QStringLiteral("128")}).Code, 0);
    // With --size 1000 the factor is 2.5, giving 1000 × 625.
    QCOMPARE(Run({QStringLiteral("render"), FCard, Large, QStringLiteral("--size"), QStringLiteral("1000")}).Code, 0);
    const QImage Thumb(Small), Big(Large);
    QCOMPARE(Thumb.size(), QSize(128, 80));
    QCOMPARE(Big.size(), QSize(1000, 625));
    // The rectangle at (16, 100)-(97, 141) lands at the same share of each picture.
    QCOMPARE_NE(Thumb.pixel(18, 38), qRgb(240, 240, 240));
    // (140,300) divided by 2.5 is (56,120), inside the same rectangle.
    QCOMPARE_NE(Big.pixel(140, 300), qRgb(240, 240, 240));
    // (120,75) divided by 0.32 is about (375,234), where no component lies, so the card colour
    // shows.
    QCOMPARE(Thumb.pixel(120, 75), qRgb(240, 240, 240));
}

// Writes FCard in the old layout and then in the current one.
void TestCli::convert()
{
    const QString Old = Path(QStringLiteral("old.qsl"));
    // ReadCardFileVersion reads the --old-format output as version 768.
    const TRun R = Run({QStringLiteral("convert"), FCard, Old, QStringLiteral("--old-format")});
    QCOMPARE(R.Code, 0);
    QCOMPARE(ReadCardFileVersion(Old), 768);
    const QString Again = Path(QStringLiteral("again.qsl"));
    // Without options convert writes the current layout. Since FCard was saved by TQSLCard itself,
    // the copy must match it byte for byte.
    QCOMPARE(Run({QStringLiteral("convert"), FCard, Again}).Code, 0);
    QFile A(FCard), B(Again);
    QVERIFY(A.open(QIODevice::ReadOnly) && B.open(QIODevice::ReadOnly));
    QCOMPARE(B.readAll(), A.readAll()); // the designer's own save, byte for byte
}

// The back of a two-sided project: shown by info, drawn by render --side
// back, kept by convert into a project; a damaged back is reported.
void TestCli::twoSidedProjects()
{
    // The back is a one-component card with its own colour, saved as a plain card file.
    TQSLCard Back;
    Back.resize(400, 250);
    Back.SetColor(0x00204060);
    Back.Add(qkText, true, 16, 16, 201, 41);
    const QString BackFile = Path(QStringLiteral("back.qsl"));
    Back.SaveToFile(BackFile, false);
    const QString Project = Path(QStringLiteral("two-sided.qslproj"));
    // --back gives the project its second side, and the .qslproj target makes convert write a
    // packed project.
    QCOMPARE(Run({QStringLiteral("convert"), FCard, Project, QStringLiteral("--back"), BackFile}).Code, 0);
    // Returns an empty object when info exits non-zero, so the checks that follow fail by value
    // rather than on bad JSON.
    const auto Info = [this](const QString &File) {
        const TRun R = Run({QStringLiteral("info"), File});
        return R.Code == 0 ? QJsonDocument::fromJson(R.Out).object() : QJsonObject();
    };
    QJsonObject Json = Info(Project);
    // Only the project reports 2 sides; the front keeps its 3 components and the back has 1.
    QCOMPARE(Json.value(QStringLiteral("sides")).toInt(), 2);
    QCOMPARE(Json.value(QStringLiteral("components")).toArray().size(), 3);
    QCOMPARE(Json.value(QStringLiteral("back")).toObject().value(QStringLiteral("components")).toArray().size(), 1);
    QCOMPARE(Json.value(QStringLiteral("back")).toObject().value(QStringLiteral("color")).toInteger(), 0x00204060);
    Json = Info(FCard);
    QCOMPARE(Json.value(QStringLiteral("sides")).toInt(), 1);
    // A single-sided card has no back key at all.
    QVERIFY(!Json.contains(QStringLiteral("back")));

    // Each side drawn on its own: the colour of the card's lower right corner.
    for (const QString &Side : {QStringLiteral("front"), QStringLiteral("back")}) {
        // Each side is rendered into its own PNG, named after the side.
        const QString Png = Path(Side + QStringLiteral(".png"));
        const TRun R = Run({QStringLiteral("render"), Project, Png, QStringLiteral("--side"), Side});
        QVERIFY2(R.Code == 0, R.Err.constData());
        // (390,240) is near the lower right corner, which no component covers on either side. The
        // back's colour 0x00204060 shows as RGB (0x60,0x40,0x20), its low byte as red.
        QCOMPARE(QImage(Png).pixelColor(390, 240), Side == u"back" ? QColor(0x60, 0x40, 0x20) : QColor(0xF0, 0xF0, 0xF0));
    }
    // Asking a plain card for its back is a run-time failure, code 1, and no picture is written.
    TRun R = Run({QStringLiteral("render"), FCard, Path(QStringLiteral("none.png")), QStringLiteral("--side"),
                  QStringLiteral("back")});
    QCOMPARE(R.Code, 1);
    // Only the last line of standard error is compared, so any lines before it do not matter.
    QCOMPARE(QString::fromUtf8(R.Err).trimmed().section(QLatin1Char('\n'), -1),
             QStringLiteral("У карточки нет оборотной стороны."));
    QVERIFY(!QFileInfo::exists(Path(QStringLiteral("none.png"))));
    // An unknown --side value is a usage error, code 2.
    R = Run({QStringLiteral("render"), Project, Path(QStringLiteral("none.png")), QStringLiteral("--side"),
             QStringLiteral("left")});
    QCOMPARE(R.Code, 2);

    // convert into a project keeps the back; into a card file it says the back stays out.
    const QString Copy = Path(QStringLiteral("copy-two-sided.qslproj"));
    // --old-format on a project rewrites both sides at version 768.
    QCOMPARE(Run({QStringLiteral("convert"), Project, Copy, QStringLiteral("--old-format")}).Code, 0);
    Json = Info(Copy);
    QCOMPARE(Json.value(QStringLiteral("version")).toInt(), 768);
    QCOMPARE(Json.value(QStringLiteral("back")).toObject().value(QStringLiteral("version")).toInt(), 768);
    // A plain .qsl target cannot hold the back. convert still succeeds but warns on standard
    // error.
    R = Run({QStringLiteral("convert"), Project, Path(QStringLiteral("front-only.qsl"))});
    QCOMPARE(R.Code, 0);
    QVERIFY(R.Err.contains("Оборотная сторона не записана"));

    // A damaged back: the Russian message, for the project as a whole.
    QFile File(Project);
    QVERIFY(File.open(QIODevice::ReadOnly));
    QByteArray Bytes = File.readAll();
    File.close();
    // 128+8+1+4+4+128+16+20 = 309 bytes into the file.
    const int InEntry = 128 + 8 + 1 + 4 + 4 + 128 + 16 + 20; // inside the stored bytes of the back
    // XOR with 0x5A always changes the byte, whatever its value.
    Bytes[InEntry] = char(Bytes.at(InEntry) ^ 0x5A);
    WriteBytes(QStringLiteral("damaged-back.qslproj"), Bytes);
    // A damaged back fails info for the whole project with code 1, and the project's front is not
    // shown on its own.
    R = Run({QStringLiteral("info"), Path(QStringLiteral("damaged-back.qslproj"))});
    QCOMPARE(R.Code, 1);
    QCOMPARE(QString::fromUtf8(R.Err).trimmed().section(QLatin1Char('\n'), -1),
             QStringLiteral("Файл повреждён: его сжатые данные не удаётся распаковать."));
}

// Packs FCard into a project, reads it back by content, unpacks it, and damages it.
void TestCli::packedProjects()
{
    // Packed as the designer saves projects, then read back by content.
    const QString Project = Path(QStringLiteral("card.qslproj"));
    // A .qslproj target makes convert pack the stream.
    QCOMPARE(Run({QStringLiteral("convert"), FCard, Project}).Code, 0);
    QFile Packed(Project);
    QVERIFY(Packed.open(QIODevice::ReadOnly));
    // A plain stream shows this marker in its first 64 bytes; a packed file must not.
    QVERIFY(!Packed.read(64).contains("{3079157F")); // a container, not a bare stream
    Packed.close();

    const TRun Info = Run({QStringLiteral("info"), Project});
    QCOMPARE(Info.Code, 0);
    QCOMPARE(QJsonDocument::fromJson(Info.Out).object().value(QStringLiteral("components")).toArray().size(), 3);
    // render reads the packed project by content as well.
    QCOMPARE(Run({QStringLiteral("render"), Project, Path(QStringLiteral("p.png"))}).Code, 0);
    QVERIFY(!QImage(Path(QStringLiteral("p.png"))).isNull());

    // Unpacking gives the original stream byte for byte; a .qslx name is read by content too.
    const QString Unpacked = Path(QStringLiteral("unpacked.qsl"));
    // The copy has a .qslx extension but holds the same packed bytes, so convert must recognise it
    // by content.
    QVERIFY(QFile::copy(Project, Path(QStringLiteral("copy.qslx"))));
    // A .qsl target unpacks, and the result must equal FCard byte for byte.
    QCOMPARE(Run({QStringLiteral("convert"), Path(QStringLiteral("copy.qslx")), Unpacked}).Code, 0);
    QFile A(FCard), B(Unpacked);
    QVERIFY(A.open(QIODevice::ReadOnly) && B.open(QIODevice::ReadOnly));
    QCOMPARE(B.readAll(), A.readAll());

    // A damaged container reports the library's message and leaves no output behind.
    QByteArray Bytes;
    {
        QFile Source(Project);
        QVERIFY(Source.open(QIODevice::ReadOnly));
        Bytes = Source.readAll();
    }
    // Flips the fifth byte from the end with 0x5A, so unpacking fails.
    Bytes[Bytes.size() - 5] = char(Bytes.at(Bytes.size() - 5) ^ 0x5A);
    const QString Broken = Path(QStringLiteral("broken.qslproj"));
    QFile Out(Broken);
    QVERIFY(Out.open(QIODevice::WriteOnly));
    Out.write(Bytes);
    Out.close();
    // The failed run must leave no never.qsl behind.
    const TRun Failed = Run({QStringLiteral("convert"), Broken, Path(QStringLiteral("never.qsl"))});
    QCOMPARE(Failed.Code, 1);
    QCOMPARE(QString::fromUtf8(Failed.Err).trimmed().section(QLatin1Char('\n'), -1),
             QStringLiteral("Файл повреждён: его сжатые данные не удаётся распаковать."));
    QVERIFY(!QFile::exists(Path(QStringLiteral("never.qsl"))));
}

void TestCli::renderFormats_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("magic");
    QTest::addColumn<int>("magicAt");
    QTest::addColumn<QSize>("pixels"); // empty for vector pictures
    // BMP at the default scale: 400×250, zoom 1.
    QTest::newRow("bmp") << QStringLiteral("c.bmp") << QStringList() << QByteArray("BM") << 0 << QSize(400, 250);
    // 300 dpi against the 96 dpi screen: 400 × 300 / 96 = 1250, and 250 × 300 / 96 = 781.25, which
    // rounds to 781.
    QTest::newRow("jpeg at 300 dpi") << QStringLiteral("c.jpg") << QStringList{QStringLiteral("--dpi"), QStringLiteral("300")}
                                     << QByteArray("\xFF\xD8\xFF") << 0 << QSize(1250, 781);
    // At 600 dpi the factor is 6.25, giving 2500 and 1562.5, which rounds to 1563.
    QTest::newRow("png at 600 dpi") << QStringLiteral("c.png") << QStringList{QStringLiteral("--dpi"), QStringLiteral("600")}
                                    << QByteArray("\x89PNG") << 0 << QSize(2500, 1563);
    QTest::newRow("gif") << QStringLiteral("c.gif") << QStringList() << QByteArray("GIF8") << 0 << QSize(400, 250);
    // The EMF signature is checked at byte 40, not at the start of the file.
    QTest::newRow("emf") << QStringLiteral("c.emf") << QStringList() << QByteArray(" EMF") << 40 << QSize();
    QTest::newRow("pdf") << QStringLiteral("c.pdf") << QStringList() << QByteArray("%PDF-") << 0 << QSize();
    // An upper-case .SVG extension still selects SVG output.
    QTest::newRow("svg") << QStringLiteral("c.SVG") << QStringList() << QByteArray("<?xml") << 0 << QSize();
}

void TestCli::renderFormats()
{
    QFETCH(QString, name);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, magic);
    QFETCH(int, magicAt);
    QFETCH(QSize, pixels);
    const QString Out = Path(name);
    // The row's options follow the output path.
    const TRun R = Run(QStringList{QStringLiteral("render"), FCard, Out} + options);
    QVERIFY2(R.Code == 0, R.Err.constData());
    QFile File(Out);
    QVERIFY(File.open(QIODevice::ReadOnly));
    // Reads just enough bytes to reach the end of the signature, then compares the part from
    // magicAt on.
    QCOMPARE(File.read(magicAt + magic.size()).mid(magicAt), magic);
    // Pixel size is checked only for raster rows; the vector rows carry an invalid QSize().
    if (pixels.isValid())
        QCOMPARE(QImage(Out).size(), pixels);
    // Nothing is left beside the picture.
    QCOMPARE(QDir(FDir.path()).entryList({QStringLiteral("c.*")}, QDir::Files), QStringList{name});
    // Removing the output keeps the next row's c.* listing down to its own file.
    File.remove();
}

void TestCli::errors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // Code 2 marks argument errors, which also print the usage; code 1 marks failures while
    // reading or writing; 0 is help.
    QTest::newRow("no arguments") << QStringList{} << 2 << "Использование:";
    QTest::newRow("unknown command") << QStringList{QStringLiteral("publish")} << 2 << "Неизвестная команда: publish";
    // An absolute name, so the working folder errors() sets has no effect on it.
    QTest::newRow("missing file") << QStringList{QStringLiteral("info"), QStringLiteral("/nonexistent.qsl")} << 1
                                  << "Ошибка доступа к файлу или файл повреждён.";
    // The card "a" is never opened: the zoom 9 is refused first, with code 2.
    QTest::newRow("bad zoom") << QStringList{QStringLiteral("render"), QStringLiteral("a"), QStringLiteral("b.png"),
                                             QStringLiteral("--zoom"), QStringLiteral("9")}
                              << 2 << "--zoom принимает целое число от 1 до 5.";
    // An empty second argument stands for FCard; errors() fills it in.
    QTest::newRow("unknown field") << QStringList{QStringLiteral("render"), QString(), QStringLiteral("x.png"),
                                                  QStringLiteral("--set"), QStringLiteral("Погода=ясно")}
                                   << 2 << "Нет поля данных с именем «Погода».";
    // .tiff is not an output type. The message is matched only by its start.
    QTest::newRow("unknown picture type") << QStringList{QStringLiteral("render"), QString(), QStringLiteral("x.tiff")}
                                          << 2 << "OUT должен оканчиваться на";
    QTest::newRow("bad dpi") << QStringList{QStringLiteral("render"), QString(), QStringLiteral("x.png"),
                                            QStringLiteral("--dpi"), QStringLiteral("5000")}
                             << 2 << "--dpi принимает целое число от 50 до 1200.";
    // --zoom, --dpi and --size cannot be combined; any two of them are refused with the same
    // message.
    QTest::newRow("zoom and dpi") << QStringList{QStringLiteral("render"), QString(), QStringLiteral("x.png"),
                                                 QStringLiteral("--zoom"), QStringLiteral("2"), QStringLiteral("--dpi"),
                                                 QStringLiteral("300")}
                                  << 2 << "--zoom, --dpi и --size нельзя указывать вместе.";
    QTest::newRow("size and dpi") << QStringList{QStringLiteral("render"), QString(), QStringLiteral("x.png"),
                                                 QStringLiteral("--size"), QStringLiteral("128"), QStringLiteral("--dpi"),
                                                 QStringLiteral("300")}
                                  << 2 << "--zoom, --dpi и --size нельзя указывать вместе.";
    QTest::newRow("size too small") << QStringList{QStringLiteral("render"), QString(), QStringLiteral("x.png"),
                                                   QStringLiteral("--size"), QStringLiteral("8")}
                                    << 2 << "--size принимает целое число от 16 до 2048.";
    // --size and --dpi apply only to raster outputs, so PDF and SVG targets refuse them.
    QTest::newRow("size for a vector picture") << QStringList{QStringLiteral("render"), QString(), QStringLiteral("x.pdf"),
                                                              QStringLiteral("--size"), QStringLiteral("256")}
                                               << 2 << "--zoom, --dpi и --size действуют только для .bmp, .jpg, .png и .gif.";
    QTest::newRow("dpi for a vector picture") << QStringList{QStringLiteral("render"), QString(), QStringLiteral("x.svg"),
                                                             QStringLiteral("--dpi"), QStringLiteral("300")}
                                              << 2 << "--zoom, --dpi и --size действуют только для .bmp, .jpg, .png и .gif.";
    // Print options: each wrong value is told apart before anything is printed.
    const auto PrintArgs = [](std::initializer_list<const char *> Options) {
        // Every print row starts with "print FILE --pdf never.pdf", so the check that no never.pdf
        // appears covers each refusal.
        QStringList Args{QStringLiteral("print"), QString(), QStringLiteral("--pdf"), QStringLiteral("never.pdf")};
        for (const char *Option : Options)
            Args << QString::fromUtf8(Option);
        return Args;
    };
    // Here the second argument is "--pdf", which is not empty, so errors() leaves it alone and the
    // tool sees no card name.
    QTest::newRow("print without FILE") << QStringList{QStringLiteral("print"), QStringLiteral("--pdf"),
                                                       QStringLiteral("never.pdf")}
                                        << 2 << "print: не указан FILE";
    QTest::newRow("unknown paper") << PrintArgs({"--paper", "a5"}) << 2
                                   << "--paper принимает card, a4 или letter, а не «a5».";
    QTest::newRow("negative margin") << PrintArgs({"--paper", "a4", "--margin", "-5"}) << 2
                                     << "--margin принимает число миллиметров от 0 до 500, а не «-5».";
    QTest::newRow("gap of letters") << PrintArgs({"--gap", "two"}) << 2
                                    << "--gap принимает число миллиметров от 0 до 500, а не «two».";
    // Values such as nan and inf can pass for numbers, yet both are refused with the value quoted.
    QTest::newRow("offset not a number") << PrintArgs({"--offset", "nan,nan"}) << 2
                                         << "--offset принимает X,Y в миллиметрах, каждое от −50 до 50, а не «nan,nan».";
    QTest::newRow("offset infinite") << PrintArgs({"--offset", "1,inf"}) << 2 << "а не «1,inf».";
    // A4 in landscape is 210 mm high, and two margins of 105 mm take all of it.
    QTest::newRow("margin wider than the paper")
        << PrintArgs({"--paper", "a4", "--landscape", "--margin", "105"}) << 2
        << "--margin 105: поля шире листа A4 (210 × 297 мм), карточке не остаётся места.";
    QTest::newRow("start without a sheet") << PrintArgs({"--paper", "a4", "--start", "2"}) << 2
                                           << "--start выбирает место на листе и действует только вместе с --sheet.";
    // Places on the sheet are counted from 1, so 0 is refused.
    QTest::newRow("start zero") << PrintArgs({"--paper", "a4", "--sheet", "--start", "0"}) << 2
                                << "--start принимает целое число от 1 до 9999, а не «0».";
    QTest::newRow("cut marks on card paper") << PrintArgs({"--cut-marks"}) << 2
                                             << "--cut-marks действуют только на листе (--paper a4 или letter)";
    QTest::newRow("sheet of card paper") << PrintArgs({"--sheet", "--start", "2"}) << 2
                                         << "--sheet действует только на листе (--paper a4 или letter)";
    QTest::newRow("landscape card paper") << PrintArgs({"--landscape"}) << 2
                                          << "--landscape действует только на листе (--paper a4 или letter)";
    QTest::newRow("unknown sheet type") << PrintArgs({"--sheet-type", "A4-9x9"}) << 2
                                        << "--sheet-type: нет листа «A4-9x9». Список листов выводит kardolan-cli print "
                                           "--list-sheets.";
    QTest::newRow("sheet type with a paper") << PrintArgs({"--sheet-type", "a4-3x7", "--paper", "letter"}) << 2
                                             << "--paper не действует вместе с --sheet-type: лист этикеток сам задаёт "
                                                "бумагу и места карточек.";
    QTest::newRow("sheet type with a gap") << PrintArgs({"--sheet-type", "A4-3x7", "--gap-y", "2"}) << 2
                                           << "--gap-y не действует вместе с --sheet-type";
    QTest::newRow("fit without a sheet type") << PrintArgs({"--paper", "a4", "--fit-label"}) << 2
                                              << "--fit-label вписывает карточку в этикетку и действует только вместе "
                                                 "с --sheet-type.";
    QTest::newRow("centre of card paper") << PrintArgs({"--center"}) << 2
                                          << "--center действует только на листе (--paper a4 или letter)";
    QTest::newRow("horizontal gap of letters") << PrintArgs({"--paper", "a4", "--gap-x", "x"}) << 2
                                               << "--gap-x принимает число миллиметров от 0 до 500, а не «x».";
    // The third argument is an empty string that errors() does not replace; --list-sheets refuses
    // even that as an extra parameter.
    QTest::newRow("list of sheets with a file")
        << QStringList{QStringLiteral("print"), QStringLiteral("--list-sheets"), QString()} << 2
        << "--list-sheets не принимает других параметров.";
    // --set fills in a card, but the calibration page prints without one, so the two are refused
    // together.
    QTest::newRow("calibration page with a card's values")
        << QStringList{QStringLiteral("print"), QStringLiteral("--calibration-page"), QStringLiteral("--pdf"),
                       QStringLiteral("never.pdf"), QStringLiteral("--set"), QStringLiteral("Позывной=R1A")}
        << 2 << "--set заполняет карточку, а калибровочная страница печатается без неё.";
    // --copies as the last argument has no value after it.
    QTest::newRow("copies without a value") << PrintArgs({"--copies"}) << 2 << "--copies: не указано значение.";
    QTest::newRow("no output") << QStringList{QStringLiteral("print"), QString()} << 2
                               << "print: укажите --pdf OUT.pdf или --printer NAME.";
    // --help exits with 0; an empty message is contained in any error output.
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0 << "";
}

void TestCli::errors()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    // Only an empty second argument is replaced; an empty argument elsewhere is passed unchanged.
    if (args.size() > 1 && args.at(1).isEmpty())
        args[1] = FCard;
    // A file that is no card at all.
    const QString Garbage = Path(QStringLiteral("garbage.qsl"));
    // The garbage card is rewritten for every row: 300 bytes of 'x'.
    QFile File(Garbage);
    QVERIFY(File.open(QIODevice::WriteOnly));
    File.write(QByteArray(300, 'x'));
    File.close();
    // Running in FDir makes the relative never.pdf of the print rows land where the check below
    // looks.
    const TRun R = Run(args, FDir.path());
    QCOMPARE(R.Code, code);
    QVERIFY2(QString::fromUtf8(R.Err).contains(message), R.Err.constData());
    // Every usage error also prints the usage, which includes the print command's line.
    if (code == 2)
        QVERIFY(R.Err.contains("kardolan-cli print FILE"));
    QVERIFY(!QFile::exists(Path(QStringLiteral("never.pdf"))));
    // Help goes to standard output, not to standard error.
    if (code == 0)
        QVERIFY(R.Out.contains("kardolan-cli info FILE"));

    // Regardless of the row, a file of plain 'x' bytes makes info fail with code 1 and the
    // damaged-or-unknown-format message.
    const TRun Damaged = Run({QStringLiteral("info"), Garbage});
    QCOMPARE(Damaged.Code, 1);
    QVERIFY(QString::fromUtf8(Damaged.Err).contains(QStringLiteral("Файл повреждён или имеет неизвестный формат.")));
}

void TestCli::versionsTheDesignerRefuses_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("refused");
    for (const char *Command : {"info", "render", "convert"}) {
        // Versions 0, 255 and 256 are refused and 257 is accepted, for each of three commands: 12
        // rows.
        for (const int Version : {0, 255, 256, 257}) {
            QTest::addRow("%s %d", Command, Version) << QString::fromLatin1(Command) << Version << (Version <= 256);
        }
    }
}

void TestCli::versionsTheDesignerRefuses()
{
    QFETCH(QString, command);
    QFETCH(int, version);
    QFETCH(bool, refused);
    QFile Source(FCard);
    QVERIFY(Source.open(QIODevice::ReadOnly));
    QByteArray Bytes = Source.readAll();
    PutInt32(Bytes, 256, version); // the version field of the header
    // Each version gets its own file name.
    const QString Old = Path(QStringLiteral("v%1.qsl").arg(version));
    QFile File(Old);
    QVERIFY(File.open(QIODevice::WriteOnly));
    File.write(Bytes);
    File.close();
    // render writes a PNG and convert writes a plain card.
    const QString Out = Path(command == QLatin1String("render") ? QStringLiteral("out.png") : QStringLiteral("out.qsl"));
    // Removing Out first means the later existence check proves this run wrote nothing.
    QFile::remove(Out);
    QStringList Args{command, Old};
    // info takes no output argument.
    if (command != QLatin1String("info"))
        Args << Out;

    const TRun R = Run(Args);
    if (refused) {
        QCOMPARE(R.Code, 1);
        QCOMPARE(QString::fromUtf8(R.Err).trimmed().section(QLatin1Char('\n'), -1),
                 QStringLiteral("Версия файла не поддерживается приложением."));
        // A refused version leaves no output file.
        QVERIFY(!QFile::exists(Out));
    } else {
        QVERIFY2(R.Code == 0, R.Err.constData());
    }
}

// Writes Bytes into FDir and checks that every byte was written.
void TestCli::WriteBytes(const QString &Name, const QByteArray &Bytes)
{
    QFile File(Path(Name));
    QVERIFY(File.open(QIODevice::WriteOnly));
    QCOMPARE(File.write(Bytes), Bytes.size());
}

// Names relative to the working folder work for every command and both outputs.
void TestCli::relativePaths()
{
    // Copies FCard into FDir under a short name.
    QVERIFY(QFile::copy(FCard, Path(QStringLiteral("rel.qsl"))));
    // Both names are relative to FDir, which becomes the child's working folder.
    const TRun Packed = Run({QStringLiteral("convert"), QStringLiteral("rel.qsl"), QStringLiteral("rel.qslproj")},
                            FDir.path());
    QVERIFY2(Packed.Code == 0, Packed.Err.constData());
    // Unpacks back into a plain file. Matching FCard shows that the round trip through a project
    // loses nothing.
    const TRun Plain = Run({QStringLiteral("convert"), QStringLiteral("rel.qslproj"), QStringLiteral("back.qsl")},
                           FDir.path());
    QVERIFY2(Plain.Code == 0, Plain.Err.constData());
    QFile A(FCard), B(Path(QStringLiteral("back.qsl")));
    QVERIFY(A.open(QIODevice::ReadOnly) && B.open(QIODevice::ReadOnly));
    QCOMPARE(B.readAll(), A.readAll());
    const TRun Info = Run({QStringLiteral("info"), QStringLiteral("rel.qslproj")}, FDir.path());
    QCOMPARE(Info.Code, 0);
    // At the default zoom of 1, the render is 400×250.
    QCOMPARE(Run({QStringLiteral("render"), QStringLiteral("rel.qslproj"), QStringLiteral("rel.png")}, FDir.path()).Code, 0);
    QCOMPARE(QImage(Path(QStringLiteral("rel.png"))).size(), QSize(400, 250));
}

// A 279-byte file may declare any card size: the picture is refused before it
// is allocated, with the reason.
void TestCli::renderIsBounded()
{
    // Only a header, encoded by TCardHeader. Width 20000 and height 15000 declare 300 million
    // points at zoom 1.
    TCardHeader Header;
    Header.Width = 20000;
    Header.Height = 15000;
    WriteBytes(QStringLiteral("huge.qsl"), Header.Encode());
    // Zoom 1 and 5, and 600 dots per inch on the 96 dpi screen the tests pin.
    const std::pair<const char *, const char *> Scales[] = {{"--zoom", "1"}, {"--zoom", "5"}, {"--dpi", "600"}};
    // The same card is tried at each scale; each run must be refused.
    for (const auto &[Option, Value] : Scales) {
        const TRun R = Run({QStringLiteral("render"), Path(QStringLiteral("huge.qsl")), Path(QStringLiteral("huge.png")),
                            QLatin1String(Option), QLatin1String(Value)});
        QCOMPARE(R.Code, 1);
        // Side is the scale factor: the zoom itself, or 600/96 = 6.25 for --dpi 600, giving 125000
        // × 93750 in the message.
        const double Side = QLatin1String(Option) == QLatin1String("--dpi") ? 600 / 96.0 : QByteArray(Value).toInt();
        QCOMPARE(QString::fromUtf8(R.Err).trimmed().split(QLatin1Char('\n')).last(),
                 QStringLiteral("Рисунок %1 × %2 точек не будет создан: рисунок может иметь не более 64 млн точек, "
                                "как и рисунки, которые читает карточка. Уменьшите масштаб (--zoom) или разрешение "
                                "(--dpi).")
                     .arg(qRound64(20000 * Side))
                     .arg(qRound64(15000 * Side)));
        // The refusal comes before any output file is created.
        QVERIFY(!QFile::exists(Path(QStringLiteral("huge.png"))));
    }
    // Just within the bound at zoom 1, beyond it at zoom 2.
    Header.Width = 8192;
    // 8192 × 8192 = 67108864 points passes at zoom 1. At zoom 2 the picture has four times as many
    // points and is refused.
    Header.Height = 8192;
    WriteBytes(QStringLiteral("edge.qsl"), Header.Encode());
    QCOMPARE(Run({QStringLiteral("render"), Path(QStringLiteral("edge.qsl")), Path(QStringLiteral("edge.png"))}).Code, 0);
    QCOMPARE(Run({QStringLiteral("render"), Path(QStringLiteral("edge.qsl")), Path(QStringLiteral("edge2.png")),
                  QStringLiteral("--zoom"), QStringLiteral("2")})
                 .Code,
             1);
}

// The background picture grows with the zoom, like the components.
void TestCli::renderZoomsTheBackground()
{
    TQSLCard Card;
    Card.resize(200, 150);
    Card.SetColor(0x00FFFFFF);
    // A 40×30 red picture as the background of a white 200×150 card.
    QImage Red(40, 30, QImage::Format_RGB32);
    Red.fill(Qt::red);
    TPicture Background;
    Background.SetImage(Red);
    Card.SetPicture(&Background);
    const QString File = Path(QStringLiteral("background.qsl"));
    Card.SaveToFile(File, false);
    const QString Out = Path(QStringLiteral("background.png"));
    // Zoom 3 turns the card into 600×450 and the picture into 120×90.
    QCOMPARE(Run({QStringLiteral("render"), File, Out, QStringLiteral("--zoom"), QStringLiteral("3")}).Code, 0);
    const QImage Picture(Out);
    QCOMPARE(Picture.size(), QSize(600, 450));
    // The picture covers 120 x 90 from (1, 1); the card's colour is beyond it.
    for (const QPoint &Inside : {QPoint(5, 5), QPoint(60, 45), QPoint(115, 85)})
        QCOMPARE(QColor(Picture.pixel(Inside)), QColor(Qt::red));
    // (125,45) lies right of the picture, (60,95) below it, and (300,300) away from both.
    for (const QPoint &Outside : {QPoint(125, 45), QPoint(60, 95), QPoint(300, 300)})
        QCOMPARE(QColor(Picture.pixel(Outside)), QColor(Qt::white));
}

// What a card may hold and what a project may expand to: every command says
// why it refuses, and writes nothing.
void TestCli::cardLimits()
{
    // Plain bytes pass through the expansion unchanged, up to the largest card stream.
    const QString Sparse = Path(QStringLiteral("sparse.qsl"));
    // An empty file, extended by resize to one byte beyond MaxCardStreamSize without any bytes
    // being written.
    WriteBytes(QStringLiteral("sparse.qsl"), QByteArray());
    QVERIFY(QFile::resize(Sparse, MaxCardStreamSize + 1));
    const QString TooLarge = QStringLiteral("распакованное содержимое больше наибольшего возможного файла карточки");
    // All three reading commands must refuse it with code 1 and the too-large message.
    for (const QStringList &Args :
         {QStringList{QStringLiteral("info"), Sparse},
          QStringList{QStringLiteral("render"), Sparse, Path(QStringLiteral("never.png"))},
          QStringList{QStringLiteral("convert"), Sparse, Path(QStringLiteral("never.qslproj"))}}) {
        const TRun R = Run(Args);
        QCOMPARE(R.Code, 1);
        QVERIFY2(QString::fromUtf8(R.Err).contains(TooLarge), R.Err.constData());
    }
    // Removed at once, so the oversized file does not stay in the test folder for later slots.
    QFile::remove(Sparse);
    QVERIFY(!QFile::exists(Path(QStringLiteral("never.png"))));
    QVERIFY(!QFile::exists(Path(QStringLiteral("never.qslproj"))));

    // Pictures within their own bound that together pass the card's.
    WriteBytes(QStringLiteral("pictures.qsl"), PicturesBeyondTheCard());
    const QString Pictures = Path(QStringLiteral("pictures.qsl"));
    // Both info and convert refuse with the message about all of a card's pictures together.
    for (const QStringList &Args : {QStringList{QStringLiteral("info"), Pictures},
                                    QStringList{QStringLiteral("convert"), Pictures, Path(QStringLiteral("never.qsl"))}}) {
        const TRun R = Run(Args);
        QCOMPARE(R.Code, 1);
        QVERIFY2(QString::fromUtf8(R.Err).contains(QStringLiteral("все рисунки одной карточки вместе — не более 96 млн точек")),
                 R.Err.constData());
    }
    QVERIFY(!QFile::exists(Path(QStringLiteral("never.qsl"))));
}

// print names its target after --pdf; the other commands take the target as the third argument.
QStringList TestCli::Writing(const QString &Command, const QString &Card, const QString &Target)
{
    if (Command == QLatin1String("print"))
        return {Command, Card, QStringLiteral("--pdf"), Target};
    return {Command, Card, Target};
}

namespace {

// Five command and target pairs. Each name's extension selects the kind of output.
const char *const WritingCommands[][2] = {
    {"convert", "card.qslproj"}, {"convert", "card.qsl"}, {"render", "card.png"}, {"render", "card.pdf"},
    {"print", "card.pdf"}};

// Returns the permission, set-id and sticky bits. St starts zeroed, so a failed stat gives 0; stat
// follows links, so a link yields the mode of the file it points to.
mode_t ModeOf(const QString &Path)
{
    struct stat St {};
    ::stat(QFile::encodeName(Path).constData(), &St);
    return St.st_mode & 07777;
}

// Like WriteBytes, but takes a full path, for files outside FDir such as those on the test drive.
void Put(const QString &Path, const QByteArray &Bytes)
{
    QFile File(Path);
    QVERIFY(File.open(QIODevice::WriteOnly));
    QCOMPARE(File.write(Bytes), Bytes.size());
}

// Gives an empty array when the file cannot be opened, so a missing target differs from any
// expected content.
QByteArray Content(const QString &Path)
{
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

} // namespace

// Every command that writes a file replaces it the same way: a protected
// file is refused, a private one stays private, a link stays a link.
void TestCli::targetsKeepWhatTheUserSet_data()
{
    QTest::addColumn<QString>("Command");
    QTest::addColumn<QString>("Name");
    QTest::addColumn<QString>("Situation");
    // 5 pairs × 4 situations = 20 rows.
    for (const auto &[Command, Name] : WritingCommands)
        for (const char *Situation : {"protected", "private", "link", "new"})
            QTest::addRow("%s %s, %s", Command, Name, Situation)
                << QString::fromLatin1(Command) << QString::fromLatin1(Name) << QString::fromLatin1(Situation);
}

void TestCli::targetsKeepWhatTheUserSet()
{
    QFETCH(QString, Command);
    QFETCH(QString, Name);
    QFETCH(QString, Situation);
    // The counter is static, so each row gets a fresh targets-N folder.
    static int Serial = 0;
    const QString Folder = Path(QStringLiteral("targets-%1").arg(++Serial));
    QDir(Folder).removeRecursively();
    QVERIFY(QDir().mkpath(Folder));
    const QString Target = Folder + u'/' + Name;
    const QString Real = Folder + QStringLiteral("/real-") + Name;
    // For "link" the user's file is the real file and Target becomes a link to it below; for "new"
    // nothing is written beforehand.
    if (Situation != QLatin1String("new"))
        Put(Situation == QLatin1String("link") ? Real : Target, "the user's own file");
    if (Situation == QLatin1String("protected"))
        QVERIFY(QFile::setPermissions(Target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    if (Situation == QLatin1String("private"))
        QVERIFY(QFile::setPermissions(Target, QFile::ReadOwner | QFile::WriteOwner));
    if (Situation == QLatin1String("link")) {
        // The real file gets 0640; the link's own mode is never checked.
        QVERIFY(QFile::setPermissions(Real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QVERIFY(QFile::link(Real, Target));
    }
    // umask 022 for the child, so a file it creates anew gets 0644. The test's own mask is
    // restored right after the run.
    const mode_t Umask = ::umask(022);
    const TRun R = Run(Writing(Command, FCard, Target));
    ::umask(Umask);

    // A protected target is refused with code 1 and the write-protection message, and both its
    // content and its 0444 mode stay.
    if (Situation == QLatin1String("protected")) {
        QCOMPARE(R.Code, 1);
        QVERIFY2(QString::fromUtf8(R.Err).contains(QStringLiteral("Диск или файл имеют защиту от записи")), R.Err.constData());
        QCOMPARE(Content(Target), QByteArray("the user's own file"));
        QCOMPARE(int(ModeOf(Target)), 0444);
        return;
    }
    QVERIFY2(R.Code == 0, R.Err.constData());
    // Through a link, the new content must land in the real file.
    const QString Written = Situation == QLatin1String("link") ? Real : Target;
    QVERIFY(Content(Written) != QByteArray("the user's own file"));
    // More than 100 bytes means an actual card, picture or PDF was written, not a stub.
    QVERIFY(Content(Written).size() > 100);
    // The target stays a link exactly when it was one, so the link is not replaced by a plain
    // file.
    QCOMPARE(QFileInfo(Target).isSymLink(), Situation == QLatin1String("link"));
    // The mode the user set is kept: 0600 for a private file, 0640 for a linked one. A new file
    // gets 0644 from the umask.
    const int Expected = Situation == QLatin1String("private") ? 0600 : Situation == QLatin1String("link") ? 0640 : 0644;
    QCOMPARE(int(ModeOf(Written)), Expected);
    // No file matching the name filter, hidden ones included, may remain beside the target.
    QCOMPARE(QDir(Folder).entryList(QDir::Hidden | QDir::Files | QDir::System).filter(QStringLiteral(".kardolan")),
             QStringList());
}

// A disk that fills while the file is written: the tool says so, fails,
// and the old file stays whole (a PDF cut short is not put in its place).
void TestCli::fullDiskKeepsTheTarget_data()
{
    QTest::addColumn<QString>("Command");
    QTest::addColumn<QString>("Name");
    QTest::addColumn<int>("FreeShare"); // percent of the file's size
    // 5 pairs × 2 free shares (0% and 50%) = 10 rows.
    for (const auto &[Command, Name] : WritingCommands)
        for (int Free : {0, 50})
            QTest::addRow("%s %s, %d %% of its size free", Command, Name, Free)
                << QString::fromLatin1(Command) << QString::fromLatin1(Name) << Free;
}

void TestCli::fullDiskKeepsTheTarget()
{
    QFETCH(QString, Command);
    QFETCH(QString, Name);
    QFETCH(int, FreeShare);
    // A first run on the normal drive writes the same file, to learn its size.
    const QString Sample = Path(QStringLiteral("sample-") + Name);
    QCOMPARE(Run(Writing(Command, FLargeCard, Sample)).Code, 0);
    // The free room in KiB: a 200 KiB sample at 50% gives 100. The product is computed in qint64
    // before the cast.
    const int FreeKilobytes = int(QFileInfo(Sample).size() * FreeShare / 100 / 1024);
    // Only a 50% row can skip, when half the file is under 8 KiB; a 0% row always runs.
    if (FreeShare > 0 && FreeKilobytes < 8)
        QSKIP("the file is too small to cut on a drive of whole pages");
    // A separate small drive. When it cannot be mounted, the row is skipped with the reason the
    // drive gives.
    TTmpfs Drive(4096);
    if (!Drive.Mounted())
        QSKIP(qPrintable(Drive.Reason()));
    const QString Target = Drive.File(Name);
    // The old file is written before the drive fills, so its space is already taken.
    Put(Target, "the good old file");
    // The drive is filled, then FreeKilobytes are freed again, so the tool has exactly that much
    // room.
    Drive.Fill();
    Drive.Free(FreeKilobytes);
    // With too little room the run must fail with code 1.
    const TRun R = Run(Writing(Command, FLargeCard, Target));
    QCOMPARE(R.Code, 1);
    QVERIFY2(!R.Err.isEmpty(), "no reason given");
    // At least one Cyrillic letter: the reason is given in Russian.
    QVERIFY2(QString::fromUtf8(R.Err).contains(QRegularExpression(QStringLiteral("[а-яА-Я]"))), R.Err.constData());
    QCOMPARE(Content(Target), QByteArray("the good old file"));
    // Only the target and the filler remain, so no partial file is left on the drive.
    QCOMPARE(QDir(Drive.Path()).entryList(QDir::Hidden | QDir::Files | QDir::System),
             QStringList({Name, QStringLiteral("filler")}));
}

// A plain card stream needs no private folder: with none to be had, every
// command that reads one still works, and only a packed project needs it.
void TestCli::plainCardsAreReadInPlace()
{
    // A temporary folder nothing can be made in: read-only for the user, or
    // a read-only file system where the user may write anywhere.
    const QString NoTemp = Path(QStringLiteral("read-only temp"));
    // This folder stands in as TMPDIR for the runs below.
    QVERIFY(QDir().mkpath(NoTemp));
    QVERIFY(QFile::setPermissions(NoTemp, QFile::ReadOwner | QFile::ExeOwner));
    // The destructor detaches the mount only when Path was set, on any return, including QSKIP and
    // failed checks.
    struct TUnmount
    {
        QByteArray Path;
        ~TUnmount()
        {
            if (!Path.isEmpty())
                ::umount2(Path.constData(), MNT_DETACH);
        }
    } Unmount;
    // If a folder can still be made despite mode 0500, the mode bits do not bind this user, so a
    // read-only tmpfs is mounted over the folder instead.
    if (QDir(NoTemp).mkdir(QStringLiteral("probe"))) {
        QVERIFY(QDir(NoTemp).rmdir(QStringLiteral("probe")));
        // Mounting needs privileges; when it fails, the test is skipped.
        if (::mount("tmpfs", QFile::encodeName(NoTemp).constData(), "tmpfs", MS_RDONLY, "size=64k") != 0)
            QSKIP("the temporary folder cannot be made read-only here");
        // Set only after a successful mount, so the destructor unmounts only what this test
        // mounted.
        Unmount.Path = QFile::encodeName(NoTemp);
    }
    // info on a plain card must work with an unusable TMPDIR.
    const TRun Info = Run({QStringLiteral("info"), FCard}, QString(), NoTemp);
    QVERIFY2(Info.Code == 0, Info.Err.constData());
    QCOMPARE(QJsonDocument::fromJson(Info.Out).object().value(QStringLiteral("width")).toInt(), 400);
    const QString Copy = Path(QStringLiteral("in place.qsl"));
    // Converting a plain card into a plain card works in place too, byte for byte.
    const TRun Convert = Run({QStringLiteral("convert"), FCard, Copy}, QString(), NoTemp);
    QVERIFY2(Convert.Code == 0, Convert.Err.constData());
    QFile A(FCard), B(Copy);
    QVERIFY(A.open(QIODevice::ReadOnly) && B.open(QIODevice::ReadOnly));
    QCOMPARE(B.readAll(), A.readAll());

    const QString Project = Path(QStringLiteral("in place.qslproj"));
    // The project is packed with the normal temporary folder.
    QCOMPARE(Run({QStringLiteral("convert"), FCard, Project}).Code, 0);
    // Reading a packed project needs the temporary folder, so it fails with code 1 and the short
    // file-error message.
    const TRun Packed = Run({QStringLiteral("info"), Project}, QString(), NoTemp);
    QCOMPARE(Packed.Code, 1);
    QCOMPARE(QString::fromUtf8(Packed.Err).trimmed().section(QLatin1Char('\n'), -1), QStringLiteral("Файловая ошибка"));
}

// An output name as long as a name may be, with a temporary folder whose path
// leaves no room for such a name inside it: the files in the private folder
// have short names of their own.
void TestCli::longNamesStayOutOfTheTemporaryFolder()
{
    // The loop appends components of 200 'd's (201 characters with the slash) until the path
    // reaches at least 3800 characters, so no single component exceeds 200.
    QString Deep = Path(QStringLiteral("deep"));
    while (Deep.size() < 3800)
        Deep += QLatin1Char('/') + QString(200, QLatin1Char('d'));
    QVERIFY(QDir().mkpath(Deep));
    // 240 characters; with ".qslproj" the name is 248 characters.
    const QString Long = QString(240, QLatin1Char('n'));
    const QString Picture = Path(Long + QStringLiteral(".png"));
    const QString Project = Path(Long + QStringLiteral(".qslproj"));
    // TMPDIR points at the deep folder, while the outputs go directly into FDir.
    const TRun Render = Run({QStringLiteral("render"), FCard, Picture}, QString(), Deep);
    QVERIFY2(Render.Code == 0, Render.Err.constData());
    QCOMPARE(QImage(Picture).size(), QSize(400, 250));
    const TRun Convert = Run({QStringLiteral("convert"), FCard, Project}, QString(), Deep);
    QVERIFY2(Convert.Code == 0, Convert.Err.constData());
    QCOMPARE(Run({QStringLiteral("info"), Project}, QString(), Deep).Code, 0);
    // Removed afterwards, so the long names do not stay in FDir.
    QFile::remove(Picture);
    QFile::remove(Project);
}

// What a killed run leaves in the temporary folder goes with the next run,
// once its process is gone and it has stood long enough; other folders stay.
void TestCli::killedRunsLeaveNothingForLong()
{
    const QString Temp = Path(QStringLiteral("temp"));
    QVERIFY(QDir().mkpath(Temp));
    QProcess Ended;
    // true exits at once, so its process id belongs to a process that has already ended.
    Ended.start(QStringLiteral("true"), QStringList());
    QVERIFY(Ended.waitForStarted());
    const qint64 Pid = Ended.processId();
    QVERIFY(Ended.waitForFinished());

    // Makes a folder holding a 64 KiB file, then backdates the folder's access and modification
    // times by SecondsAgo.
    const auto Make = [&Temp](const QString &Name, qint64 SecondsAgo) {
        const QString Folder = Temp + QLatin1Char('/') + Name;
        QVERIFY(QDir().mkpath(Folder));
        QFile Left(Folder + QStringLiteral("/expanded.card"));
        QVERIFY(Left.open(QIODevice::WriteOnly));
        Left.write(QByteArray(64 * 1024, 'x'));
        Left.close();
        const timespec When{time_t(QDateTime::currentSecsSinceEpoch() - SecondsAgo), 0};
        const timespec Times[2] = {When, When};
        // The times are set after the file is written, because creating the file inside the folder
        // updates the folder's modification time.
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(Folder).constData(), Times, 0) == 0);
    };
    // The tool's own prefix, two hours old: the next run must remove it.
    const QString Killed = QStringLiteral("kardolan-cli-%1-Ab12Cd").arg(Pid);
    // Same prefix but only 60 seconds old, so it is kept.
    const QString Recent = QStringLiteral("kardolan-cli-%1-Ef34Gh").arg(Pid);
    // A folder with another prefix is kept even at two hours old.
    const QString Designer = QStringLiteral("kardolan-%1-5D1C8E2A-0B3C-4D5E-8F90-A1B2C3D4E5F6").arg(Pid);
    Make(Killed, 2 * 3600);
    Make(Recent, 60);
    Make(Designer, 2 * 3600);

    // Any run does the clean-up; here info runs with TMPDIR set to Temp.
    QCOMPARE(Run({QStringLiteral("info"), FCard}, QString(), Temp).Code, 0);
    QVERIFY(!QFileInfo::exists(Temp + QLatin1Char('/') + Killed));
    QVERIFY(QFileInfo::exists(Temp + QLatin1Char('/') + Recent + QStringLiteral("/expanded.card")));
    QVERIFY(QFileInfo::exists(Temp + QLatin1Char('/') + Designer + QStringLiteral("/expanded.card")));
}

// A temporary folder with room for the card stream but not for its packed
// copy as well: the compression library's write error reaches the user in
// Russian, and the target is not made.
void TestCli::packingErrorsInRussian()
{
    TQSLCard Card;
    Card.resize(400, 250);
    // Noise does not pack: the packed copy is as large as the stream.
    QImage Noise(400, 400, QImage::Format_RGB32);
    // The same generator as in initTestCase, so the background does not compress.
    quint32 Seed = 12345;
    for (int y = 0; y < Noise.height(); ++y)
        for (int x = 0; x < Noise.width(); ++x) {
            Seed = Seed * 1103515245u + 12345u;
            Noise.setPixel(x, y, Seed >> 8);
        }
    TPicture Background;
    Background.SetImage(Noise);
    Card.SetPicture(&Background);
    const QString Source = Path(QStringLiteral("noise.qsl"));
    Card.SaveToFile(Source, false);
    // The size of the plain stream, which sizes the small drive below.
    const qint64 StreamSize = QFileInfo(Source).size();

    const QString Small = Path(QStringLiteral("small temp"));
    QVERIFY(QDir().mkpath(Small));
    // The drive is 1.5 times the stream: a 1 MB stream gets 1.5 MB, so the expanded stream fits
    // but a packed copy of about the same size does not.
    const QByteArray Options = "size=" + QByteArray::number(StreamSize + StreamSize / 2);
    if (::mount("tmpfs", QFile::encodeName(Small).constData(), "tmpfs", 0, Options.constData()) != 0)
        QSKIP(qPrintable(QStringLiteral("cannot mount a small temporary folder: ") + qt_error_string(errno)));
    struct TUnmount
    {
        QByteArray Path;
        // Always unmounts, since the object is built only after the mount succeeded.
        ~TUnmount() { ::umount2(Path.constData(), MNT_DETACH); }
    } Unmount{QFile::encodeName(Small)};

    const QString Target = Path(QStringLiteral("noise.qslproj"));
    // convert with TMPDIR on the small drive, writing the project into FDir.
    const TRun R = Run({QStringLiteral("convert"), Source, Target}, QString(), Small);
    QCOMPARE(R.Code, 1);
    QCOMPARE(QString::fromUtf8(R.Err).trimmed().section(QLatin1Char('\n'), -1),
             QStringLiteral("Не удалось упаковать проект: ошибка записи данных."));
    // The failed packing must leave no target.
    QVERIFY(!QFileInfo::exists(Target));
}

void TestCli::messagesInTheInterfaceLanguage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("remembered"); // by the designer; none when empty
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    const QString Help = QStringLiteral("--help");
    const QStringList Sheets{QStringLiteral("print"), QStringLiteral("--list-sheets")};
    // The null second argument is replaced by FCard in the test.
    const QStringList Zoom{QStringLiteral("render"), QString(), QStringLiteral("x.png"), QStringLiteral("--zoom"),
                           QStringLiteral("9")};
    // The first lines of the usage in each language.
    const QString EnglishUsage = QStringLiteral("Usage:\n  kardolan-cli [--lang ru|en] COMMAND ...");
    const QString RussianUsage = QStringLiteral("Использование:\n  kardolan-cli [--lang ru|en] КОМАНДА ...");
    QTest::newRow("English usage") << QStringList{QStringLiteral("--lang"), QStringLiteral("en"), Help} << QString()
                                   << 0 << EnglishUsage << QString();
    QTest::newRow("Russian usage by default") << QStringList{Help} << QString() << 0 << RussianUsage << QString();
    QTest::newRow("the designer's English") << QStringList{Help} << QStringLiteral("en") << 0 << EnglishUsage
                                            << QString();
    // --lang given after --help, in the "=" form, overrides the remembered English.
    QTest::newRow("--lang over the designer's") << QStringList{Help, QStringLiteral("--lang=ru")}
                                                << QStringLiteral("en") << 0 << RussianUsage << QString();
    QTest::newRow("English usage error") << QStringList{QStringLiteral("--lang"), QStringLiteral("en")} + Zoom
                                         << QString() << 2 << QString()
                                         << QStringLiteral("--zoom takes a whole number from 1 to 5.\nUsage:");
    QTest::newRow("Russian usage error") << Zoom << QString() << 2 << QString()
                                         << QStringLiteral("--zoom принимает целое число от 1 до 5.\nИспользование:");
    // The user's sheets file is damaged in every row: only the list reads it.
    QTest::newRow("English sheets and damaged file")
        << QStringList{QStringLiteral("--lang"), QStringLiteral("en")} + Sheets << QString() << 0
        << QStringLiteral("A4-2x7                QSL labels 99.1 × 38.1 mm, 14 per A4 sheet")
        << QStringLiteral("The file of your own sheets %1 was not read: error at position");
    // The list goes to standard output and the exit code is 0, while the warning about the damaged
    // sheets file goes to standard error with its path.
    QTest::newRow("Russian sheets and damaged file")
        << Sheets << QString() << 0 << QStringLiteral("A4-2x7                QSL-наклейки 99,1 × 38,1 мм, 14 на листе A4")
        << QStringLiteral("Файл своих листов %1 не прочитан: ошибка в позиции");
    // An unknown language is refused with code 2, in Russian by default.
    QTest::newRow("unknown language") << QStringList{QStringLiteral("--lang"), QStringLiteral("de"), Help} << QString()
                                      << 2 << QString() << QStringLiteral("--lang принимает ru или en, а не «de».");
    // With English remembered, the refusal of --lang is itself in English and is followed by the
    // usage.
    QTest::newRow("unknown language in the designer's English")
        << QStringList{QStringLiteral("--lang=de"), Help} << QStringLiteral("en") << 2 << QString()
        << QStringLiteral("--lang takes ru or en, not \"de\".\nUsage:");
}

// Every message, the usage among them, in the language --lang names, else
// in the one the designer remembers, else in Russian.
void TestCli::messagesInTheInterfaceLanguage()
{
    QFETCH(QStringList, args);
    QFETCH(QString, remembered);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // Only null arguments become FCard; QString() in a row is null.
    for (QString &Arg : args)
        if (Arg.isNull())
            Arg = FCard;
    // Under XDG_CONFIG_HOME, which Run points at FDir/config.
    const QString Designer = Path(QStringLiteral("config/Tervani/kardolan"));
    const QString Sheets = Path(QStringLiteral("config/Tervani/tvnpmw.sheets.json"));
    QVERIFY(QDir().mkpath(Designer));
    // An unfinished JSON array, so reading the sheets file fails at a position. Only --list-sheets
    // reports it.
    WriteBytes(QStringLiteral("config/Tervani/tvnpmw.sheets.json"), "{\"sheets\": [");
    // Removed first, so a previous row's remembered language does not carry over.
    QFile::remove(Designer + QStringLiteral("/kardolan.mainform.config.xml"));
    // Only rows with a remembered language get the settings file, with the language in its
    // _Language element.
    if (!remembered.isEmpty())
        WriteBytes(QStringLiteral("config/Tervani/kardolan/kardolan.mainform.config.xml"),
                   "<MainForm><_Language>" + remembered.toLatin1() + "</_Language></MainForm>");

    const TRun R = Run(args);
    const QString Out = QString::fromUtf8(R.Out), Err = QString::fromUtf8(R.Err);
    QCOMPARE(R.Code, code);
    QVERIFY2(Out.contains(out), qPrintable(Out));
    // arg fills %1 with the sheets file's path in the rows that mention it.
    QVERIFY2(Err.contains(err.arg(Sheets)), qPrintable(Err));
    // English rows must contain no Cyrillic letter anywhere in output or error.
    if (out.startsWith(QStringLiteral("Usage")) || err.contains(QStringLiteral("Usage"))
        || QTest::currentDataTag() == QByteArray("English sheets and damaged file"))
        QVERIFY2(!(Out + Err).contains(QRegularExpression(QStringLiteral("\\p{Cyrillic}"))), qPrintable(Out + Err));
}

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
