/*
 * Tests THelpSystem's exchange with help viewers, THelpIndex's reading of index files, the
 * functions exported by the built library, the hifmake tool and the books the build installs. Most
 * tests start a TFakeViewer listening at THelpSocket::Path of a fresh identifier, call ShowHelp or
 * SetTitle, then compare what the viewer recorded as "kind:text" lines. THelpSystem is handed a
 * wait callback that records each wait instead of sleeping, so tests can count the waits or make a
 * viewer appear in the middle of them. init gives every test a fresh book folder, the Russian
 * locale and an empty program folder; tests that need a viewer started put in StubViewerFolder,
 * whose script only writes down its arguments.
 */
#include "Cp1251.h"
#include "EtvnAPI.h"
#include "HelpViewerSupport.h"
#include "OutsideProgramSupport.h"
#include "THelpIndex.h"
#include "THelpSystem.h"
#include "tvnAPI.h"
#include "tvnlibaw.h"
#include "../common/Translators.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <QThread>
#include <QTranslator>
#include <QUuid>
#include <QtEndian>

#include <csignal>

#include <dlfcn.h>

using namespace Qt::StringLiterals;

namespace {

// One message as the fake viewer received it: Kind and Count from its 8-byte head, Bytes the Count
// bytes that followed.
struct TMessage
{
    qint32 Kind = 0;
    qint32 Count = 0;
    QByteArray Bytes;

    // The text up to its first zero character.
    QString Text() const
    {
        // An odd last byte is dropped by the division. When no zero character is found, indexOf
        // gives -1 and left(-1) keeps the whole text.
        QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(Bytes.constData()), Bytes.size() / 2);
        return text.left(text.indexOf(QChar(0)));
    }
    // Everything after the text is zero.
    bool Padded() const
    {
        // The check starts at the first zero character. For example, "Tervani API" in a 50-byte
        // message takes 22 bytes, and the other 28 must all be zero.
        const qsizetype end = qsizetype(Text().size()) * 2;
        return std::all_of(Bytes.begin() + end, Bytes.end(), [](char c) { return c == 0; });
    }
};

// A stand-in help viewer on its own thread: greets every connection with its
// window handle, records each message and acknowledges it.
class TFakeViewer : public QThread
{
public:
    // The value written as the greeting; tests compare THelpSystem::ViewerWindow with it to see
    // that the greeting was read.
    static constexpr quint64 Handle = 0x51A7E;

    // The constructor blocks on the semaphore until run has tried to listen, so a connection made
    // right after construction finds the server. run releases it even when listen fails, so
    // construction never hangs.
    explicit TFakeViewer(const QString &name) : FName(name)
    {
        start();
        FListening.acquire();
    }
    // quit ends the event loop started in run and wait joins the thread, so the server and its
    // sockets are destroyed on the thread that made them.
    ~TFakeViewer() override
    {
        quit();
        wait();
    }

    // Messages are appended on the viewer's thread, so callers get a copy taken under the lock.
    QList<TMessage> Messages() const
    {
        const QMutexLocker lock(&FMutex);
        return FMessages;
    }

protected:
    void run() override
    {
        QLocalServer server;
        const bool listening = server.listen(THelpSocket::Path(FName));
        // Every new connection is first sent the 8-byte little-endian handle, which HelpGreeting
        // reads as the viewer's answer.
        QObject::connect(&server, &QLocalServer::newConnection, &server, [&] {
            QLocalSocket *socket = server.nextPendingConnection();
            const quint64 le = qToLittleEndian(Handle);
            socket->write(reinterpret_cast<const char *>(&le), sizeof le);
            // The socket is the context object, so Read runs on the viewer's thread.
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { Read(socket); });
        });
        FListening.release();
        if (listening)
            exec();
    }

private:
    // Several messages may arrive in one read, hence the loop. peek leaves the head in place until
    // the whole body has come, so a partial message waits for the next readyRead. A head with
    // count 50 needs 58 bytes available.
    void Read(QLocalSocket *socket)
    {
        while (socket->bytesAvailable() >= 8) {
            const QByteArray head = socket->peek(8);
            const qint32 count = qFromLittleEndian<qint32>(head.constData() + 4);
            if (socket->bytesAvailable() < 8 + count)
                return;
            socket->read(8);
            TMessage message{qFromLittleEndian<qint32>(head.constData()), count, socket->read(count)};
            {
                const QMutexLocker lock(&FMutex);
                FMessages.append(message);
            }
            // A single zero byte acknowledges each message; SendToViewer waits for exactly one
            // byte.
            socket->write("\0", 1);
        }
    }

    QString FName;
    QSemaphore FListening;
    mutable QMutex FMutex;
    QList<TMessage> FMessages;
};

QString NewIdentifier()
{
    // A new UUID per test keeps socket paths from clashing with other tests or runs.
    return QStringLiteral("kardolan-help-test-") + QUuid::createUuid().toString(QUuid::Id128);
}

QByteArray Record(const QString &key, const QString &page)
{
    // The assertion only checks in debug builds that every encoded record has the fixed size that
    // readers step by.
    const QByteArray bytes = THelpIndex::EncodeRecord({key, page});
    Q_ASSERT(bytes.size() == THelpIndex::RecordSize);
    return bytes;
}

// The 4-byte little-endian record count that opens an index file. hostileIndex_data also cuts it
// short.
QByteArray Count(qint32 n)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(n, bytes.data());
    return bytes;
}

// WriteOnly empties an existing file before writing.
bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Kind and text of each message, for comparisons.
QStringList Summary(const QList<TMessage> &messages)
{
    // Padding is dropped by Text, so a folder message reads like "16:" followed by the folder.
    QStringList lines;
    for (const TMessage &m : messages)
        lines << QString::number(m.Kind) + QLatin1Char(':') + m.Text();
    return lines;
}

} // namespace

class TestHelpSys : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void runningViewer_data();
    void runningViewer();
    void textsKeepTheirByteCounts();
    void titleNeedsAFoundViewer();
    void viewerStartedAndFoundLate();
    void bookOfTheInterfaceLanguage_data();
    void bookOfTheInterfaceLanguage();
    void englishViewerStartedForTheEnglishBook();
    void viewerNeverAppears();
    void startWithoutFileLibrary();
    void viewerMissing();
    void refusedIdentifier_data();
    void refusedIdentifier();
    void viewerPerUser();
    void hostileIndex_data();
    void hostileIndex();
    void unreadableIndex();
    void exportsOfTheBuiltLibrary();
    void indexTool_data();
    void indexTool();
    void builtBooksAreWhole_data();
    void builtBooksAreWhole();

private:
    // Built with the test object, before any test runs, it points XDG_RUNTIME_DIR at a private
    // folder. viewerPerUser switches the variable and sets it back to this path.
    TRuntimeFolder FRuntime;
    // Recreated by init for each test and data row; the previous folder is deleted when it is
    // replaced.
    std::unique_ptr<QTemporaryDir> FDir;
    QString FBook;
    // Each millisecond count THelpSystem asked to wait, in order.
    QList<int> FWaits;
    THelpSystem::TWait Recorder()
    {
        return [this](int ms) { FWaits.append(ms); };
    }
};

// Runs before every test function and every data row.
void TestHelpSys::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    FBook = FDir->filePath(QStringLiteral("Help"));
    QVERIFY(QDir().mkpath(FBook));
    FWaits.clear();
    // The program's language unless a test chooses another: Russian, with no
    // catalogs that a library loaded in English brought.
    DropTranslators();
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // An empty program folder: any attempt to start a viewer would raise the
    // load failure of the file functions library.
    tvnAPI::SetProgramDir(FDir->path());
}

// The index runningViewer writes holds About, СЕТКА, MainForm and MAINFORM in that order. Kind 16
// carries the book folder and kind 32 the page.
void TestHelpSys::runningViewer_data()
{
    QTest::addColumn<bool>("index");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QStringList>("expected"); // %1 stands for the book folder

    const QStringList folderAnd = {QStringLiteral("16:%1")};
    // "mAINfORM" matches both MainForm and MAINFORM, and main.html is expected, so the earlier
    // record wins.
    QTest::newRow("third key, other case") << true << QStringLiteral("mAINfORM")
                                           << (folderAnd + QStringList{QStringLiteral("32:main.html")});
    QTest::newRow("Cyrillic key, other case") << true << QString::fromUtf8("сетка")
                                              << (folderAnd + QStringList{QStringLiteral("32:grid.html")});
    // An unknown key, or no index at all, still sends the folder, followed by a page message with
    // empty text.
    QTest::newRow("no such key") << true << QStringLiteral("Nothing") << (folderAnd + QStringList{QStringLiteral("32:")});
    QTest::newRow("no index") << false << QStringLiteral("MainForm") << (folderAnd + QStringList{QStringLiteral("32:")});
    // A topic that is the path of an existing file is sent as the page itself, with no folder
    // message before it.
    QTest::newRow("existing file") << true << QStringLiteral("%1/page.html")
                                   << QStringList{QStringLiteral("32:%1/page.html")};
}

void TestHelpSys::runningViewer()
{
    QFETCH(bool, index);
    QFETCH(QString, topic);
    QFETCH(QStringList, expected);
    if (index) {
        QVERIFY(WriteFile(FBook + QStringLiteral("/Indexes.hif"),
                          Count(4) + Record(QStringLiteral("About"), QStringLiteral("about.html"))
                              + Record(QString::fromUtf8("СЕТКА"), QStringLiteral("grid.html"))
                              + Record(QStringLiteral("MainForm"), QStringLiteral("main.html"))
                              + Record(QStringLiteral("MAINFORM"), QStringLiteral("second.html"))));
    }
    QVERIFY(WriteFile(FBook + QStringLiteral("/page.html"), "<p>x</p>"));

    const QString id = NewIdentifier();
    TFakeViewer viewer(id);
    THelpSystem help(Recorder());
    // The topic's placeholder is filled in place with the book folder.
    help.ShowHelp(id, FBook, topic.replace(QLatin1String("%1"), FBook));

    expected.replaceInStrings(QLatin1String("%1"), FBook);
    QCOMPARE(Summary(viewer.Messages()), expected);
    // The viewer was already listening, so THelpSystem never waited.
    QCOMPARE(FWaits, QList<int>{});
    QCOMPARE(help.ViewerWindow(), uintptr_t(TFakeViewer::Handle));
}

void TestHelpSys::textsKeepTheirByteCounts()
{
    const QString id = NewIdentifier();
    TFakeViewer viewer(id);
    THelpSystem help(Recorder());
    // Makes the folder text longer than the folder message can hold.
    const QString folder = FBook + QLatin1Char('/') + QString(200, QLatin1Char('f'));
    help.ShowHelp(id, folder, QStringLiteral("x"));
    help.SetTitle(QString::fromUtf8("Заголовок окна справки длиной больше двадцати пяти"));
    help.SetTitle(QStringLiteral("Tervani API"));

    const QList<TMessage> messages = viewer.Messages();
    QCOMPARE(messages.size(), 4);
    // Fixed byte counts per kind: 260 for the folder (130 UTF-16 characters), 128 for the page,
    // and 50 for a title (25 characters). Each text is cut to fit or padded with zeros.
    const QList<qint32> counts{260, 128, 50, 50};
    for (int i = 0; i < messages.size(); ++i) {
        QCOMPARE(messages[i].Count, counts[i]);
        QCOMPARE(messages[i].Bytes.size(), counts[i]);
        QVERIFY2(messages[i].Padded(), qPrintable(QString::number(i)));
    }
    // The 200-character tail pushes the folder past 130 characters, so only its first 130 arrive.
    QCOMPARE(messages[0].Text(), folder.left(130));
    QCOMPARE(messages[1].Text(), QString());
    // Twenty-five characters survive: "Заголовок окна справки дл".
    QCOMPARE(messages[2].Text(), QString::fromUtf8("Заголовок окна справки дл"));
    QCOMPARE(messages[3].Text(), QStringLiteral("Tervani API"));
}

// SetTitle before any ShowHelp has no viewer to talk to, so it sends nothing and ViewerWindow
// stays 0. After ShowHelp has found the viewer, the title goes out as kind 48.
void TestHelpSys::titleNeedsAFoundViewer()
{
    const QString id = NewIdentifier();
    TFakeViewer viewer(id);
    THelpSystem help(Recorder());
    help.SetTitle(QStringLiteral("Tervani API"));
    QCOMPARE(help.ViewerWindow(), uintptr_t(0));

    help.ShowHelp(id, FBook, QStringLiteral("MainForm"));
    help.SetTitle(QStringLiteral("Tervani API"));
    QCOMPARE(Summary(viewer.Messages()),
             (QStringList{QStringLiteral("16:") + FBook, QStringLiteral("32:"), QStringLiteral("48:Tervani API")}));
}

// A program folder whose Tvnhelp writes its arguments down, one a line.
static QString StubViewerFolder(const QTemporaryDir &dir)
{
    // The real libtvnfsysw.so is linked beside the stub, because starting a viewer needs that
    // library, as startWithoutFileLibrary shows.
    const QString folder = dir.filePath(QStringLiteral("bin"));
    QDir().mkpath(folder);
    QFile::link(QStringLiteral(KARDOLAN_BIN_DIR "/libtvnfsysw.so"), folder + QStringLiteral("/libtvnfsysw.so"));
    const QString stub = folder + QStringLiteral("/Tvnhelp");
    // The script writes its arguments to args.tmp and then renames it to args.txt, so a reader
    // never sees a half-written file. It never opens a socket, so only a fake viewer can answer.
    WriteFile(stub, "#!/bin/sh\ncd \"$(dirname \"$0\")\"\nfor a in \"$@\"; do echo \"$a\"; done > args.tmp\nmv args.tmp args.txt\n");
    QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

// Empty when the file does not exist yet, which lets QTRY_COMPARE keep retrying until the script
// has run.
static QString ReadText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Nothing listens at first, so THelpSystem starts the stub and waits. On the second wait the
// callback starts the fake viewer, and after it no third wait is recorded.
void TestHelpSys::viewerStartedAndFoundLate()
{
    const QString folder = StubViewerFolder(*FDir);
    tvnAPI::SetProgramDir(folder);
    const QString id = NewIdentifier();
    std::unique_ptr<TFakeViewer> viewer;
    THelpSystem help([&](int ms) {
        FWaits.append(ms);
        if (FWaits.size() == 2)
            viewer = std::make_unique<TFakeViewer>(id);
    });
    help.ShowHelp(id, FBook, QStringLiteral("MainForm"));
    QCOMPARE(FWaits, (QList<int>{1000, 1000}));
    QVERIFY(viewer);
    QCOMPARE(Summary(viewer->Messages()), (QStringList{QStringLiteral("16:") + FBook, QStringLiteral("32:")}));
    // The viewer is told the program's language, Russian here.
    QTRY_COMPARE(ReadText(folder + QStringLiteral("/args.txt")), QStringLiteral("--lang\nru\n") + id + QLatin1Char('\n'));
}

// The message of the EtvnAPI that Call raises; empty when it raises none.
template<typename TCall>
static QString ErrorOf(TCall Call)
{
    // Only EtvnAPI is caught; any other exception leaves the test.
    try {
        Call();
    } catch (const EtvnAPI &e) {
        return e.Message();
    }
    return {};
}

void TestHelpSys::bookOfTheInterfaceLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("translation"); // the folder beside the book; empty for none
    QTest::addColumn<QString>("translationId");
    QTest::addColumn<bool>("translationShown");

    // The translation folder sits next to Help inside FDir. Its Id.dat holds the book's identifier
    // plus the suffix given here and a CRLF line end, which must be trimmed.
    QTest::newRow("English with its book") << u"en"_s << u"Help.en"_s << u".en"_s << true;
    QTest::newRow("English without one") << u"en"_s << QString() << QString() << false;
    QTest::newRow("Russian beside an English book") << u"ru"_s << u"Help.en"_s << u".en"_s << false;
    // A folder of another language is not the English book.
    QTest::newRow("English, only a German book") << u"en"_s << u"Help.de"_s << u".de"_s << false;
    // Without an identifier of its own the translation is no book.
    QTest::newRow("English book without Id.dat") << u"en"_s << u"Help.en"_s << QString() << false;
}

// The interface language picks the book, and the book's identifier the
// viewer: an English book is shown by the viewer of its own identifier.
void TestHelpSys::bookOfTheInterfaceLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, translation);
    QFETCH(QString, translationId);
    QFETCH(bool, translationShown);
    const QString id = NewIdentifier();
    // With no translation this path is never created or used.
    const QString translated = FDir->filePath(translation);
    if (!translation.isEmpty()) {
        QVERIFY(QDir().mkpath(translated));
        QVERIFY(WriteFile(translated + u"/Indexes.hif"_s, Count(1) + Record(u"MainForm"_s, u"english.html"_s)));
        if (!translationId.isEmpty())
            QVERIFY(WriteFile(translated + u"/Id.dat"_s, (id + translationId + u"\r\n"_s).toUtf8()));
    }
    QVERIFY(WriteFile(FBook + u"/Indexes.hif"_s, Count(1) + Record(u"MainForm"_s, u"russian.html"_s)));
    QLocale::setDefault(language == u"en"_s ? QLocale(QLocale::English, QLocale::UnitedStates)
                                            : QLocale(QLocale::Russian, QLocale::Russia));

    // Both viewers listen, so whichever book is chosen its messages are recorded, and the other
    // viewer must stay silent.
    TFakeViewer russianViewer(id);
    TFakeViewer englishViewer(id + u".en"_s);
    THelpSystem help(Recorder());
    help.ShowHelp(id, FBook, u"MainForm"_s);

    const QStringList english{u"16:"_s + translated, u"32:english.html"_s};
    const QStringList russian{u"16:"_s + FBook, u"32:russian.html"_s};
    QCOMPARE(Summary(englishViewer.Messages()), translationShown ? english : QStringList());
    QCOMPARE(Summary(russianViewer.Messages()), translationShown ? QStringList() : russian);
}

// A viewer started for the English book is started in English.
void TestHelpSys::englishViewerStartedForTheEnglishBook()
{
    const QString folder = StubViewerFolder(*FDir);
    tvnAPI::SetProgramDir(folder);
    const QString id = NewIdentifier();
    // The English book is the Help folder with ".en" appended, and its Id.dat gives an identifier
    // containing a space.
    const QString english = FBook + u".en"_s;
    QVERIFY(QDir().mkpath(english));
    QVERIFY(WriteFile(english + u"/Id.dat"_s, (id + u" en\n"_s).toUtf8()));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    std::unique_ptr<TFakeViewer> viewer;
    // Every wait replaces the fake viewer, listening on the English identifier.
    THelpSystem help([&](int ms) {
        FWaits.append(ms);
        viewer = std::make_unique<TFakeViewer>(id + u" en"_s);
    });
    help.ShowHelp(id, FBook, u"MainForm"_s);
    QVERIFY(viewer);
    // The English folder has no index, so the page text is empty.
    QCOMPARE(Summary(viewer->Messages()), (QStringList{u"16:"_s + english, u"32:"_s}));
    // The stub gets "--lang en" and the identifier with its space as one argument.
    QTRY_COMPARE(ReadText(folder + u"/args.txt"_s), u"--lang\nen\n"_s + id + u" en\n"_s);
}

void TestHelpSys::viewerNeverAppears()
{
    const QString folder = StubViewerFolder(*FDir);
    tvnAPI::SetProgramDir(folder);
    // Spaces and quotes stay one argument of the viewer.
    const QString id = NewIdentifier() + QStringLiteral(" \"книга\"");
    THelpSystem help(Recorder());
    // Eight waits of 1000 ms with no answer end in the error that names the program it started and
    // the seconds waited.
    QCOMPARE(ErrorOf([&] { help.ShowHelp(id, FBook, QStringLiteral("MainForm")); }),
             QString::fromUtf8("Программа справки %1/Tvnhelp не ответила за 8 с.").arg(folder));
    // SetTitle after the failed ShowHelp must not raise, and ViewerWindow stays 0.
    help.SetTitle(QStringLiteral("Tervani API"));
    QCOMPARE(FWaits, QList<int>(8, 1000));
    QCOMPARE(help.ViewerWindow(), uintptr_t(0));
    // The identifier with its space and quotes reaches the stub as a single line.
    QTRY_COMPARE(ReadText(folder + QStringLiteral("/args.txt")), QStringLiteral("--lang\nru\n") + id + QLatin1Char('\n'));
}

void TestHelpSys::startWithoutFileLibrary()
{
    // A viewer to start, but no file functions library to start it with.
    const QString folder = StubViewerFolder(*FDir);
    // The stub stays but its library link is removed, so the load error comes before any wait.
    QVERIFY(QFile::remove(folder + QStringLiteral("/libtvnfsysw.so")));
    tvnAPI::SetProgramDir(folder);
    THelpSystem help(Recorder());
    QCOMPARE(ErrorOf([&] { help.ShowHelp(NewIdentifier(), FBook, QStringLiteral("MainForm")); }),
             QString::fromUtf8("Не удалось загрузить библиотеку libtvnfsysw.so"));
    QCOMPARE(FWaits, QList<int>{});
}

void TestHelpSys::viewerMissing()
{
    const QString folder = StubViewerFolder(*FDir);
    // With the program gone, the error names the missing path and nothing is waited for.
    QVERIFY(QFile::remove(folder + QStringLiteral("/Tvnhelp")));
    tvnAPI::SetProgramDir(folder);
    THelpSystem help(Recorder());
    QCOMPARE(ErrorOf([&] { help.ShowHelp(NewIdentifier(), FBook, QStringLiteral("MainForm")); }),
             QString::fromUtf8("Программа справки %1/Tvnhelp не найдена.").arg(folder));
    QCOMPARE(FWaits, QList<int>{});
}

void TestHelpSys::refusedIdentifier_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("message"); // %1 stands for Id.dat of the book

    // Both messages name the book's Id.dat (%1) as the place the identifier came from.
    QTest::newRow("empty") << QString()
                           << QString::fromUtf8("В файле %1 не указан идентификатор справки: его первая строка пуста.");
    QTest::newRow("blanks only") << QStringLiteral("  \t ")
                                 << QString::fromUtf8("В файле %1 не указан идентификатор справки: его первая строка пуста.");
    // 10000 characters is past the 255 allowed (MaxIdentifierLength).
    QTest::newRow("10 000 characters") << QString(10000, QLatin1Char('x'))
                                       << QString::fromUtf8("Идентификатор справки в файле %1 слишком длинный: "
                                                            "10000 символов, допускается не более 255.");
}

void TestHelpSys::refusedIdentifier()
{
    QFETCH(QString, identifier);
    QFETCH(QString, message);
    // No viewer is started or waited for; the caller learns why.
    const QString folder = StubViewerFolder(*FDir);
    tvnAPI::SetProgramDir(folder);
    THelpSystem help(Recorder());
    QCOMPARE(ErrorOf([&] { help.ShowHelp(identifier, FBook, QStringLiteral("MainForm")); }),
             message.arg(FBook + QStringLiteral("/Id.dat")));
    QCOMPARE(FWaits, QList<int>{});
    // Gives a wrongly started stub time to write args.txt, so its absence shows that no viewer was
    // started.
    QTest::qWait(300);
    QVERIFY(!QFile::exists(folder + QStringLiteral("/args.txt")));

    // The longest identifier allowed is served.
    const QString longest = NewIdentifier().leftJustified(THelpSystem::MaxIdentifierLength, QLatin1Char('x'));
    TFakeViewer viewer(longest);
    help.ShowHelp(longest, FBook, QStringLiteral("MainForm"));
    QCOMPARE(Summary(viewer.Messages()), (QStringList{QStringLiteral("16:") + FBook, QStringLiteral("32:")}));
}

void TestHelpSys::viewerPerUser()
{
    // Two users with one book: each gets a viewer of their own, though
    // both books carry the same identifier.
    tvnAPI::SetProgramDir(QStringLiteral(KARDOLAN_BIN_DIR));
    const QString program = QStringLiteral(KARDOLAN_BIN_DIR "/Tvnhelp");
    const QString id = NewIdentifier();
    QTemporaryDir first, second;
    uintptr_t windows[2] = {0, 0};
    int user = 0;
    for (const QTemporaryDir *runtime : {&first, &second}) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
        // Default construction, so these waits are real.
        THelpSystem help;
        QCOMPARE(ErrorOf([&] { help.ShowHelp(id, FBook, QStringLiteral("MainForm")); }), QString());
        windows[user++] = help.ViewerWindow();
    }
    // Only processes with exactly this program path and the arguments --lang ru and this
    // identifier count.
    const QList<qint64> viewers = ProcessesOf(program, {QStringLiteral("--lang"), QStringLiteral("ru"), id});
    // The viewers are ended and XDG_RUNTIME_DIR restored before the checks, so a failed comparison
    // leaves no viewer running.
    for (const qint64 pid : viewers)
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(FRuntime.Path()));
    QCOMPARE(viewers.size(), 2);
    QVERIFY(windows[0] != 0 && windows[1] != 0);
    QVERIFY(windows[0] != windows[1]);
}

void TestHelpSys::hostileIndex_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("page");

    const QByteArray first = Record(QStringLiteral("A"), QStringLiteral("a.html"));
    const QByteArray second = Record(QStringLiteral("B"), QStringLiteral("b.html"));
    // A count above the records present reads up to the end of the file, so b is still found.
    QTest::newRow("count larger than the file") << Count(1000) + first + second << QStringLiteral("b") << QStringLiteral("b.html");
    QTest::newRow("count larger, no match") << Count(1000) + first + second << QStringLiteral("c") << QString();
    // With a count of 1 only the first record is read.
    QTest::newRow("count smaller than the file") << Count(1) + first + second << QStringLiteral("b") << QString();
    QTest::newRow("negative count") << Count(-1) + first << QStringLiteral("a") << QString();
    // A last record cut to 100 bytes is ignored, while a full record before it is still searched.
    QTest::newRow("cut last record") << Count(2) + first + second.left(100) << QStringLiteral("b") << QString();
    QTest::newRow("cut record, earlier match") << Count(2) + first + second.left(100) << QStringLiteral("a") << QStringLiteral("a.html");
    // Three bytes do not even hold the count, so nothing is found.
    QTest::newRow("cut count") << Count(1).left(3) << QStringLiteral("a") << QString();

    // Length bytes beyond their fields read the whole field and nothing more.
    QByteArray wide(THelpIndex::RecordSize, 'p');
    // Byte 0 claims a 200-byte key, but the 25 key bytes are read. Byte 26 claims 255, but 128
    // page bytes are read.
    wide[0] = char(200);
    wide.replace(1, 25, QByteArray(25, 'k'));
    wide[26] = char(255);
    const QByteArray after = Record(QStringLiteral("next"), QStringLiteral("next.html"));
    // The topic is upper case against stored lower-case "k", so the match ignores case.
    QTest::newRow("length bytes over 25 and 128") << Count(2) + wide + after << QString(25, QLatin1Char('K'))
                                                  << QString(128, QLatin1Char('p'));
    // The next record is still found at a whole multiple of the record size.
    QTest::newRow("record after an overlong one") << Count(2) + wide + after << QStringLiteral("NEXT") << QStringLiteral("next.html");
    // The Cyrillic key and page survive encoding, and the Cyrillic key also matches in mixed case.
    QTest::newRow("Windows-1251 texts") << Count(1) + Record(QString::fromUtf8("Печать"), QString::fromUtf8("печать.html"))
                                        << QString::fromUtf8("пЕЧАТЬ") << QString::fromUtf8("печать.html");
}

void TestHelpSys::hostileIndex()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, topic);
    QFETCH(QString, page);
    const QString index = FBook + QStringLiteral("/Indexes.hif");
    QVERIFY(WriteFile(index, file));
    QCOMPARE(THelpIndex::FindPage(index, topic), page);
}

void TestHelpSys::unreadableIndex()
{
    // A folder in the index's place cannot be opened: the file error reaches the caller.
    QVERIFY(QDir(FBook).mkdir(QStringLiteral("Indexes.hif")));
    const QString id = NewIdentifier();
    TFakeViewer viewer(id);
    THelpSystem help(Recorder());
    QString message;
    try {
        help.ShowHelp(id, FBook, QStringLiteral("MainForm"));
    } catch (const EtvnAPI &e) {
        message = e.Message();
    }
    // Only the start of the message is fixed; the reason after the colon is left open.
    QVERIFY2(message.startsWith(QString::fromUtf8("Не удалось открыть файл «%1/Indexes.hif»: ").arg(FBook)), qPrintable(message));
    // The folder message goes out before the index is read, so it is all the viewer gets.
    QCOMPARE(Summary(viewer.Messages()), QStringList{QStringLiteral("16:") + FBook});
}

void TestHelpSys::exportsOfTheBuiltLibrary()
{
    // RTLD_NOW resolves every symbol at load, so a broken library fails here. RTLD_LOCAL keeps its
    // symbols out of later lookups.
    void *lib = dlopen(KARDOLAN_BIN_DIR "/libtvnhelpsysw.so", RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(lib, dlerror());
    using TShow = void (*)(const char16_t *, const char16_t *, const char16_t *);
    using TTitle = void (*)(const char16_t *);
    const auto show = reinterpret_cast<TShow>(dlsym(lib, "hsShowHelp"));
    const auto title = reinterpret_cast<TTitle>(dlsym(lib, "hsSetTitle"));
    QVERIFY(show && title);

    const QString id = NewIdentifier();
    TFakeViewer viewer(id);
    QVERIFY(WriteFile(FBook + QStringLiteral("/Indexes.hif"), Count(1) + Record(QStringLiteral("MainForm"), QStringLiteral("main.html"))));
    // The exported functions take zero-terminated UTF-16 strings, which QString::utf16 and u""
    // literals provide. The lower-case topic still finds MainForm.
    show(reinterpret_cast<const char16_t *>(id.utf16()), reinterpret_cast<const char16_t *>(FBook.utf16()), u"mainform");
    title(u"Kardolan");
    dlclose(lib);
    QCOMPARE(Summary(viewer.Messages()),
             (QStringList{QStringLiteral("16:") + FBook, QStringLiteral("32:main.html"), QStringLiteral("48:Kardolan")}));
}

void TestHelpSys::indexTool_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("index"); // empty: the tool refuses and writes nothing

    // Lines starting with # and blank lines are skipped, spaces around key and page are trimmed,
    // and a space inside a page name stays.
    QTest::newRow("keys, comments, blank lines")
        << QByteArray("# the book\n\nMainForm = main.html\n  Печать=print page.html  \n")
        << Count(2) + Record(QStringLiteral("MainForm"), QStringLiteral("main.html"))
               + Record(QString::fromUtf8("Печать"), QStringLiteral("print page.html"));
    // 25 bytes is the longest key accepted and 26 is refused. A 129-byte page is refused.
    QTest::newRow("25-byte key") << QByteArray(25, 'k') + " = p.html\n"
                                 << Count(1) + Record(QString(25, QLatin1Char('k')), QStringLiteral("p.html"));
    QTest::newRow("26-byte key") << QByteArray(26, 'k') + " = p.html\n" << QByteArray();
    QTest::newRow("129-byte page") << "k = " + QByteArray(129, 'p') + "\n" << QByteArray();
    QTest::newRow("no page") << QByteArray("MainForm =\n") << QByteArray();
    QTest::newRow("no equals sign") << QByteArray("MainForm main.html\n") << QByteArray();
}

void TestHelpSys::indexTool()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, index);
    const QString list = FDir->filePath(QStringLiteral("Indexes.txt"));
    const QString output = FDir->filePath(QStringLiteral("Indexes.hif"));
    QVERIFY(WriteFile(list, source));
    QProcess tool;
    tool.start(QStringLiteral(KARDOLAN_TOOLS_DIR "/hifmake"), {list, output});
    QVERIFY(tool.waitForFinished(10000));
    // The tool must succeed exactly when an index is expected.
    QCOMPARE(tool.exitCode() == 0, !index.isEmpty());
    QFile written(output);
    // A refused source must leave no file behind. Reading a file that is not open gives empty
    // bytes, which matches the empty expectation.
    QCOMPARE(written.open(QIODevice::ReadOnly), !index.isEmpty());
    QCOMPARE(written.readAll(), index);
}

void TestHelpSys::builtBooksAreWhole_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("keys"); // the topics the windows ask for

    QTest::newRow("program") << QStringLiteral(KARDOLAN_BIN_DIR "/Help")
                             << QStringList{QStringLiteral("MainForm"), QStringLiteral("ModelOptionsForm"),
                                            QStringLiteral("TextOptionsForm"), QStringLiteral("LineOptionsForm"),
                                            QStringLiteral("ImageOptionsForm"), QStringLiteral("PictureRegionForm"),
                                            QStringLiteral("PictursForm"), QStringLiteral("PmPreviewForm")};
    QTest::newRow("forms library") << QStringLiteral(KARDOLAN_BIN_DIR "/tvnhelp")
                                   << QStringList{QStringLiteral("NoteEditForm"), QStringLiteral("DBEditForm")};
    QTest::newRow("program, English") << QStringLiteral(KARDOLAN_BIN_DIR "/Help.en")
                                      << QStringList{u"MainForm"_s, u"ModelOptionsForm"_s, u"PmPreviewForm"_s,
                                                     u"Layout properties"_s, u"Print cards"_s, u"Keyboard shortcuts"_s};
    QTest::newRow("forms library, English") << QStringLiteral(KARDOLAN_BIN_DIR "/tvnhelp.en")
                                            << QStringList{u"NoteEditForm"_s, u"DBEditForm"_s, u"Text editor"_s};
}

void TestHelpSys::builtBooksAreWhole()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, keys);
    const QDir book(folder);
    // The book's identifier is the first line of Id.dat, which must not be blank.
    QFile id(book.filePath(QStringLiteral("Id.dat")));
    QVERIFY(id.open(QIODevice::ReadOnly));
    QVERIFY(!id.readLine().trimmed().isEmpty());

    // Every record names a page of the book.
    QFile index(book.filePath(QStringLiteral("Indexes.hif")));
    QVERIFY(index.open(QIODevice::ReadOnly));
    const QByteArray bytes = index.readAll();
    const qint32 count = qFromLittleEndian<qint32>(bytes.constData());
    // The file must hold exactly the count header plus count whole records, no more and no less.
    QCOMPARE(bytes.size(), 4 + count * THelpIndex::RecordSize);
    for (qint32 i = 0; i < count; ++i) {
        const THelpIndex::TRecord record = THelpIndex::DecodeRecord(bytes.constData() + 4 + i * THelpIndex::RecordSize);
        QVERIFY2(QFileInfo(book.filePath(record.Page)).isFile(), qPrintable(record.Key + QStringLiteral(" -> ") + record.Page));
    }
    // Each key a window asks for must lead to a page.
    for (const QString &key : keys)
        QVERIFY2(!THelpIndex::FindPage(index.fileName(), key).isEmpty(), qPrintable(key));

    // Every link between pages and every picture leads somewhere.
    const QRegularExpression target(QStringLiteral("(?:href|src)=\"([^\"#:]+)"));
    for (const QString &page : book.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        QFile file(book.filePath(page));
        QVERIFY(file.open(QIODevice::ReadOnly));
        for (const QRegularExpressionMatch &m : target.globalMatch(QString::fromUtf8(file.readAll())))
            QVERIFY2(QFileInfo(book.filePath(m.captured(1))).isFile(), qPrintable(page + QStringLiteral(": ") + m.captured(1)));
    }
}

// Runs without widgets.
QTEST_GUILESS_MAIN(TestHelpSys)
#include "tst_helpsys.moc"
