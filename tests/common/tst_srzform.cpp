/*
 * Tests a form base class that saves its placement and its published properties to an XML settings
 * file in a configuration folder, and restores them. TTestForm declares one property of each type,
 * and the helpers Settings, Element and Placement build settings text by hand. Each test gets a
 * fresh folder from init. It may write a settings file with WriteSettings, then constructs a form
 * and calls AfterConstruction, which reads the file. Closing the form or calling done writes the
 * file again. The tests also cover rejected placements, broken files, failed writes, release on
 * close with a notice to the main window, and event order.
 */
#include "TSrzForm.h"
#include "TSrzFormClosedEvent.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <sys/resource.h>

// A form with one persisted option of every kind the settings file knows.
class TTestForm : public TSrzForm
{
    Q_OBJECT
    Q_PROPERTY(int _GridSize READ GridSize WRITE SetGridSize)
    Q_PROPERTY(bool _Ruler READ Ruler WRITE SetRuler)
    Q_PROPERTY(uint _GridColor READ GridColor WRITE SetGridColor)
    Q_PROPERTY(TGridStyle _GridStyle READ GridStyle WRITE SetGridStyle)
    Q_PROPERTY(QChar _Letter READ Letter WRITE SetLetter)
    Q_PROPERTY(double _Zoom READ Zoom WRITE SetZoom)
    Q_PROPERTY(QString _Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QColor _Shade READ Shade WRITE SetShade)
    Q_PROPERTY(int Unpersisted READ Unpersisted WRITE SetUnpersisted)

public:
    // Q_ENUM lets the property system handle this type. The round trip stores it as an Integer.
    enum TGridStyle { gsDot, gsLine };
    Q_ENUM(TGridStyle)

    explicit TTestForm(const QString &ConfigFolder, QWidget *Owner = nullptr) : TSrzForm(Owner)
    {
        // The object name appears, lower-cased, in the expected settings file name
        // tst_srzform.testform.config.xml.
        setObjectName(QStringLiteral("TestForm"));
        SetConfigPath(ConfigFolder);
        // Closing must not delete the form, because most tests create it on the stack.
        SetFreeOnClose(false);
        // This is the designed placement. The placement rows expect it whenever a saved one is
        // rejected.
        move(120, 130);
        resize(400, 300);
    }

    int GridSize() const { return FGridSize; }
    void SetGridSize(int Value) { FGridSize = Value; }
    bool Ruler() const { return FRuler; }
    void SetRuler(bool Value) { FRuler = Value; }
    uint GridColor() const { return FGridColor; }
    void SetGridColor(uint Value) { FGridColor = Value; }
    TGridStyle GridStyle() const { return FGridStyle; }
    void SetGridStyle(TGridStyle Value) { FGridStyle = Value; }
    QChar Letter() const { return FLetter; }
    void SetLetter(QChar Value) { FLetter = Value; }
    double Zoom() const { return FZoom; }
    void SetZoom(double Value) { FZoom = Value; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &Value) { FCaption = Value; }
    QColor Shade() const { return FShade; }
    void SetShade(const QColor &Value) { FShade = Value; }
    int Unpersisted() const { return FUnpersisted; }
    void SetUnpersisted(int Value) { FUnpersisted = Value; }

private:
    // These defaults are what a form keeps when a file is rejected. brokenFiles expects grid size
    // 1 and ruler on.
    int FGridSize = 1;
    bool FRuler = true;
    uint FGridColor = 8421504;
    TGridStyle FGridStyle = gsDot;
    QChar FLetter = QLatin1Char('a');
    double FZoom = 1.0;
    QString FCaption = QStringLiteral("default");
    // _Shade is never written to the file, so a restored form keeps red.
    QColor FShade = Qt::red;
    // Unpersisted is not in the round trip's list of written names, so a restored form reads 0.
    int FUnpersisted = 0;
};

namespace {

// Puts the placement and option elements inside a Configuration root, after an XML declaration.
QString Settings(const QString &placement, const QString &options)
{
    return QStringLiteral("<?xml version=\"1.0\"?><Configuration>") + placement + options
        + QStringLiteral("</Configuration>");
}

// Builds an element with a type attribute. The text goes in unescaped, so callers pass only plain
// values.
QString Element(const char *name, const QString &type, const QString &text)
{
    return QStringLiteral("<%1 type=\"%2\">%3</%1>").arg(QLatin1String(name), type, text);
}

// A null tag leaves out the Tag element. The default "5" is what placement() expects to read back.
QString Placement(int left, int top, int width, int height, int state, const QString &tag = QStringLiteral("5"))
{
    const QString integer = QStringLiteral("Integer");
    QString result = Element("Left", integer, QString::number(left))
        + Element("Top", integer, QString::number(top)) + Element("Width", integer, QString::number(width))
        + Element("Height", integer, QString::number(height))
        + Element("WindowState", integer, QString::number(state));
    if (!tag.isNull())
        result += Element("Tag", integer, tag);
    return result;
}

} // namespace

class TestSrzForm : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void settingsFileName();
    void roundTripOfEveryKind();
    void placement_data();
    void placement();
    void brokenFiles_data();
    void brokenFiles();
    void unwritableFileIsDeleted();
    void closingReleasesAndTellsMainWindow_data();
    void closingReleasesAndTellsMainWindow();
    void eventsAndVisibility();

private:
    QString FilePath() const { return FDir->filePath(QStringLiteral("tst_srzform.testform.config.xml")); }
    void WriteSettings(const QString &text);

    // A pointer, so that init can replace it before every test function and row. The replacement
    // deletes the previous folder and its files.
    std::unique_ptr<QTemporaryDir> FDir;
};

void TestSrzForm::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
}

void TestSrzForm::WriteSettings(const QString &text)
{
    QFile file(FilePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file closes when it goes out of scope, so the content is on disk before a form reads it.
    file.write(text.toUtf8());
}

void TestSrzForm::settingsFileName()
{
    // The trailing slash gives a double slash in the path, which cleanPath removes before the
    // comparison.
    TTestForm form(FDir->path() + QLatin1Char('/'));
    QVERIFY(form.property(TSrzForm::FormMarker) == QVariant(1));
    form.AfterConstruction();
    QVERIFY(form.EnabledSrz());
    QCOMPARE(QDir::cleanPath(form.ConfigPath()), FilePath());

    const QString manual = FDir->filePath(QStringLiteral("Chosen.xml"));
    TTestForm manualForm(manual);
    // With a manual path the given path is the file itself, not a folder.
    manualForm.SetManualPath(true);
    manualForm.AfterConstruction();
    QCOMPARE(manualForm.ConfigPath(), manual);

    // No folder: nothing is read or written.
    TTestForm unsaved{QString()};
    unsaved.AfterConstruction();
    QVERIFY(!unsaved.EnabledSrz());
    // Even done writes nothing when there is no folder, so the temporary folder stays empty.
    unsaved.done(QDialog::Accepted);
    QVERIFY(QDir(FDir->path()).isEmpty());
}

void TestSrzForm::roundTripOfEveryKind()
{
    {
        TTestForm form(FDir->path());
        form.AfterConstruction();
        form.setGeometry(210, 220, 510, 330);
        form.Tag = -7;
        form.SetBlendValue(200);
        form.SetGridSize(-3);
        form.SetRuler(false);
        // This value is above the int range, so the check shows that an unsigned value survives
        // Integer storage.
        form.SetGridColor(0xFF000005u);
        form.SetGridStyle(TTestForm::gsLine);
        // A QChar is stored as an Integer of its code, here a Cyrillic letter.
        form.SetLetter(QChar(0x0416));
        // 2.625 is exact in binary, so the value must come back unchanged through Float.
        form.SetZoom(2.625);
        // The caption mixes XML special characters and Cyrillic, which must be escaped on writing
        // and restored on reading.
        form.SetCaption(QString::fromUtf8("R3A <QSL> & \"Привет\""));
        form.SetShade(Qt::blue);
        form.SetUnpersisted(99);
        form.done(QDialog::Accepted);
    }

    QFile file(FilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    QVERIFY(document.setContent(&file));
    QStringList names;
    // The tag:type pairs are collected in document order: placement, Tag, _BlendValue, then the
    // properties in declaration order, without _Shade and Unpersisted.
    for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull();
         e = e.nextSiblingElement())
        names << e.tagName() + QLatin1Char(':') + e.attribute(QStringLiteral("type"));
    QCOMPARE(names, (QStringList{
                        QStringLiteral("Left:Integer"), QStringLiteral("Top:Integer"),
                        QStringLiteral("Width:Integer"), QStringLiteral("Height:Integer"),
                        QStringLiteral("WindowState:Integer"), QStringLiteral("Tag:Integer"),
                        QStringLiteral("_BlendValue:Integer"), QStringLiteral("_GridSize:Integer"),
                        QStringLiteral("_Ruler:Integer"), QStringLiteral("_GridColor:Integer"),
                        QStringLiteral("_GridStyle:Integer"), QStringLiteral("_Letter:Integer"),
                        QStringLiteral("_Zoom:Float"), QStringLiteral("_Caption:String")}));
    QCOMPARE(document.documentElement().tagName(), QStringLiteral("Configuration"));
    QCOMPARE(document.elementsByTagName(QStringLiteral("_Ruler")).item(0).toElement().text(),
             QStringLiteral("0"));

    TTestForm restored(FDir->path());
    restored.AfterConstruction();
    QCOMPARE(restored.pos(), QPoint(210, 220));
    QCOMPARE(restored.size(), QSize(510, 330));
    QCOMPARE(restored.Tag, -7);
    QCOMPARE(restored.BlendValue(), uchar(200));
    QCOMPARE(restored.GridSize(), -3);
    QCOMPARE(restored.Ruler(), false);
    QCOMPARE(restored.GridColor(), 0xFF000005u);
    QCOMPARE(restored.GridStyle(), TTestForm::gsLine);
    QCOMPARE(restored.Letter(), QChar(0x0416));
    QCOMPARE(restored.Zoom(), 2.625);
    QCOMPARE(restored.Caption(), QString::fromUtf8("R3A <QSL> & \"Привет\""));
    QCOMPARE(restored.Shade(), QColor(Qt::red));
    QCOMPARE(restored.Unpersisted(), 0);
}

void TestSrzForm::placement_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<bool>("sizeable");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("maximized");
    // The off-screen rows are computed from the real primary screen size.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const QPoint designedPos(120, 130);
    const QSize designedSize(400, 300);
    QTest::newRow("normal") << Settings(Placement(40, 50, 640, 480, 0), QString()) << true
                            << QPoint(40, 50) << QSize(640, 480) << false;
    // setFixedSize in placement() makes the form non-resizable. Its position is restored but the
    // saved size is ignored.
    QTest::newRow("fixed border keeps its size")
        << Settings(Placement(40, 50, 640, 480, 0), QString()) << false << QPoint(40, 50)
        << designedSize << false;
    // State 1 (minimised) discards the whole saved placement.
    QTest::newRow("minimised is ignored") << Settings(Placement(40, 50, 640, 480, 1), QString())
                                          << true << designedPos << designedSize << false;
    // State 2 (maximised) keeps the designed geometry and only maximises the form.
    QTest::newRow("maximised keeps the designed placement")
        << Settings(Placement(40, 50, 640, 480, 2), QString()) << true << designedPos
        << designedSize << true;
    // A lost window keeps its designed place, its title bar on the screen.
    QTest::newRow("left off screen")
        << Settings(Placement(screen.width() - 49, 50, 640, 480, 0), QString()) << true
        << designedPos << QSize(640, 480) << false;
    QTest::newRow("top off screen")
        << Settings(Placement(40, screen.height() - 49, 640, 480, 0), QString()) << true
        << designedPos << QSize(640, 480) << false;
    // A top of 5 leaves no room for the title bar and a left of -20 puts it off screen, so both
    // reset the position. The row at (0, 30) is kept.
    QTest::newRow("title bar above the screen")
        << Settings(Placement(40, 5, 640, 480, 0), QString()) << true << designedPos << QSize(640, 480) << false;
    QTest::newRow("title bar left of the screen")
        << Settings(Placement(-20, 50, 640, 480, 0), QString()) << true << designedPos << QSize(640, 480)
        << false;
    QTest::newRow("room for the title bar")
        << Settings(Placement(0, 30, 640, 480, 0), QString()) << true << QPoint(0, 30) << QSize(640, 480)
        << false;
    QTest::newRow("just on screen")
        << Settings(Placement(screen.width() - 50, screen.height() - 50, 640, 480, 0), QString())
        << true << QPoint(screen.width() - 50, screen.height() - 50) << QSize(640, 480) << false;
}

void TestSrzForm::placement()
{
    QFETCH(QString, settings);
    QFETCH(bool, sizeable);
    QFETCH(QPoint, position);
    QFETCH(QSize, size);
    QFETCH(bool, maximized);
    WriteSettings(settings);
    TTestForm form(FDir->path());
    // The size is fixed before AfterConstruction, so the form is already non-resizable when the
    // settings are read.
    if (!sizeable)
        form.setFixedSize(form.size());
    form.AfterConstruction();
    // Reading a valid file must not delete it.
    QVERIFY(QFile::exists(FilePath()));
    QCOMPARE(form.pos(), position);
    QCOMPARE(form.size(), size);
    QCOMPARE(bool(form.windowState() & Qt::WindowMaximized), maximized);
    QVERIFY(!(form.windowState() & Qt::WindowMinimized));
    QCOMPARE(form.Tag, 5);
}

void TestSrzForm::brokenFiles_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<int>("gridSize");
    QTest::addColumn<bool>("ruler");
    const QString integer = QStringLiteral("Integer");
    const QString options = Element("_GridSize", integer, QStringLiteral("3"))
        + Element("_Ruler", integer, QStringLiteral("0"));
    const QPoint designed(120, 130);
    // Elements are read in file order. In "bad integer", _Ruler is applied before the bad
    // _GridSize rejects the file, so ruler is off while grid size stays 1. A file without Tag is
    // dropped after its placement is applied, so (40, 50) remains.
    QTest::newRow("unknown option ignored")
        << Settings(Placement(40, 50, 640, 480, 0),
                    Element("_Nothing", integer, QStringLiteral("x")) + options)
        << true << QPoint(40, 50) << 3 << false;
    QTest::newRow("without Tag")
        << Settings(Placement(40, 50, 640, 480, 0, QString()), options) << false << QPoint(40, 50)
        << 1 << true;
    QTest::newRow("bad integer in an option")
        << Settings(Placement(40, 50, 640, 480, 0),
                    Element("_Ruler", integer, QStringLiteral("0"))
                        + Element("_GridSize", integer, QStringLiteral("three")))
        << false << QPoint(40, 50) << 1 << false;
    // A Float that does not parse reads as 0, and the file is still accepted.
    QTest::newRow("float that is not a number reads 0")
        << Settings(Placement(40, 50, 640, 480, 0),
                    Element("_Zoom", QStringLiteral("Float"), QStringLiteral("wide")) + options)
        << true << QPoint(40, 50) << 3 << false;
    // Without WindowState the placement is not applied, even though Left is given.
    QTest::newRow("without WindowState")
        << QStringLiteral("<Configuration><Left type=\"Integer\">40</Left><Tag>1</Tag></Configuration>")
        << false << designed << 1 << true;
    QTest::newRow("without Configuration")
        << QStringLiteral("<Settings>") + Placement(40, 50, 640, 480, 0) + QStringLiteral("</Settings>")
        << false << designed << 1 << true;
    QTest::newRow("not XML") << QStringLiteral("<Configuration><Left>") << false << designed << 1
                             << true;
    QTest::newRow("empty file") << QString() << false << designed << 1 << true;
}

void TestSrzForm::brokenFiles()
{
    QFETCH(QString, settings);
    QFETCH(bool, kept);
    QFETCH(QPoint, position);
    QFETCH(int, gridSize);
    QFETCH(bool, ruler);
    WriteSettings(settings);
    TTestForm form(FDir->path());
    bool loaded = false;
    // The load event fires only when the file is accepted, so it must match whether the file was
    // kept.
    form.OnLoadSerialization = [&](TSrzForm *) { loaded = true; };
    form.AfterConstruction();
    QCOMPARE(QFile::exists(FilePath()), kept);
    QCOMPARE(loaded, kept);
    QCOMPARE(form.pos(), position);
    QCOMPARE(form.GridSize(), gridSize);
    QCOMPARE(form.Ruler(), ruler);
    if (kept)
        QCOMPARE(form.Zoom(), settings.contains(QStringLiteral("_Zoom")) ? 0.0 : 1.0);
}

void TestSrzForm::unwritableFileIsDeleted()
{
    WriteSettings(Settings(Placement(40, 50, 640, 480, 0), QString()));
    TTestForm form(FDir->path());
    form.AfterConstruction();
    // A 64 KiB caption makes the written file larger than the 4096-byte limit set below.
    form.SetCaption(QString(64 * 1024, QLatin1Char('w')));

    // A file size limit makes every write past 4 KiB fail, as a full disk would.
    struct rlimit saved {};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    // SIGXFSZ terminates the process by default. Ignoring it makes the oversized write fail with
    // an error instead.
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    form.SaveSerialization();
    // The limit and the signal handler are restored right after the save, before any check can
    // return early.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);

    QVERIFY(!QFile::exists(FilePath()));
    // A failed write leaves no file of any kind in the folder, hidden ones included.
    QCOMPARE(QDir(FDir->path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    // Without its folder the file is not written at all.
    TTestForm homeless(FDir->filePath(QStringLiteral("gone")));
    homeless.AfterConstruction();
    homeless.SaveSerialization();
    QVERIFY(!QFile::exists(homeless.ConfigPath()));
}

void TestSrzForm::closingReleasesAndTellsMainWindow_data()
{
    QTest::addColumn<bool>("modal");
    QTest::addColumn<bool>("freeOnClose");
    QTest::addColumn<bool>("manualSave");
    QTest::addColumn<bool>("released");
    // A form is released only when it is non-modal and frees on close. A modal form is kept even
    // with free-on-close set, and manual save changes only whether the file is written.
    QTest::newRow("non-modal, released") << false << true << false << true;
    QTest::newRow("non-modal, kept") << false << false << false << false;
    QTest::newRow("modal") << true << true << false << false;
    QTest::newRow("manual save") << false << true << true << true;
}

void TestSrzForm::closingReleasesAndTellsMainWindow()
{
    QFETCH(bool, modal);
    QFETCH(bool, freeOnClose);
    QFETCH(bool, manualSave);
    QFETCH(bool, released);

    // The main window records the closing messages it gets.
    class TMainWindow : public QWidget
    {
    public:
        // Records the text and window handle of each closing notice.
        QList<std::pair<QString, WId>> Messages;

    protected:
        bool event(QEvent *e) override
        {
            if (e->type() == TSrzFormClosedEvent::EventType) {
                // The event type was checked above, so the static_cast is valid. Returning true
                // marks the event as handled.
                const auto *closed = static_cast<TSrzFormClosedEvent *>(e);
                Messages.append({closed->Text, closed->Form});
                return true;
            }
            return QWidget::event(e);
        }
    } mainWindow;
    // This property marks the widget as the main window that receives the closing notice.
    mainWindow.setProperty(TSrzForm::MainFormMarker, 1);

    // The QPointer becomes null once the form is deleted, so the test can check for release.
    QPointer<TTestForm> form = TSrzForm::Create<TTestForm>(FDir->path(), &mainWindow);
    form->SetFreeOnClose(freeOnClose);
    form->SetManualSave(manualSave);
    WId handle = 0;
    if (modal) {
        // A zero timer runs inside exec's event loop. Using the form as context cancels the timer
        // if the form is gone.
        QTimer::singleShot(0, form, [&] {
            handle = form->winId();
            form->close();
        });
        form->exec();
    } else {
        form->show();
        handle = form->winId();
        QVERIFY(form->close());
    }
    // Closing writes the file unless saving is manual.
    QCOMPARE(QFile::exists(FilePath()), !manualSave);
    QVERIFY(form.isNull() || !form->isVisible());

    // A deferred delete only takes place once DeferredDelete events are processed, so they are
    // flushed here before the release check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(form.isNull(), released);
    if (released) {
        QCOMPARE(mainWindow.Messages.size(), 1);
        // The notice carries a fixed identifier text and the handle the form had before it closed.
        QCOMPARE(mainWindow.Messages[0].first, QStringLiteral("{51D535AA-7381-439F-94C6-245C770E2E20}"));
        QCOMPARE(mainWindow.Messages[0].second, handle);
    } else {
        QVERIFY(mainWindow.Messages.isEmpty());
        delete form.data();
    }
}

void TestSrzForm::eventsAndVisibility()
{
    WriteSettings(Settings(Placement(40, 50, 640, 480, 0), Element("_GridSize", QStringLiteral("Integer"), QStringLiteral("2"))));
    TTestForm form(FDir->path());
    QStringList events;
    // The load event runs before "created" and already sees the grid size from the file, 2.
    form.OnLoadSerialization = [&](TSrzForm *sender) {
        QCOMPARE(sender, &form);
        events << QStringLiteral("loaded %1").arg(form.GridSize());
    };
    form.OnCreated = [&](TSrzForm *) { events << QStringLiteral("created"); };
    form.OnShowing = [&](TSrzForm *, bool showing) {
        events << (showing ? QStringLiteral("showing") : QStringLiteral("hiding"));
    };
    form.AfterConstruction();
    form.show();
    // A second show of a visible form adds no "showing" event.
    form.show();
    form.hide();
    QCOMPARE(events, (QStringList{QStringLiteral("loaded 2"), QStringLiteral("created"),
                                  QStringLiteral("showing"), QStringLiteral("hiding")}));

    // While IsHided is set, SetVisible(true) does not show the form.
    form.SetIsHided(true);
    form.SetVisible(true);
    QVERIFY(!form.isVisible());
    form.SetIsHided(false);
    form.SetVisible(true);
    QVERIFY(form.isVisible());
    form.SetVisible(false);
    QVERIFY(!form.isVisible());

    // The blend value shows only while alpha blending is on.
    form.SetBlendValue(51);
    QCOMPARE(form.windowOpacity(), 1.0);
    form.SetAlphaBlend(true);
    QCOMPARE(form.windowOpacity(), 0.2);
}

QTEST_MAIN(TestSrzForm)
#include "tst_srzform.moc"
