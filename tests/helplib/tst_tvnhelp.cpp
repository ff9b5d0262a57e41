/*
 * Tests a help viewer at three levels: THelpServer alone on a local socket, the THelpViewerForm
 * window in the same process, and whole viewer processes started through TViewerProcess. A server
 * is built with an 8-byte number that it sends to each client as soon as it connects; each message
 * it then reads is an 8-byte little-endian header of kind and byte count followed by UTF-16 text,
 * and it answers each handled one with a single byte. Socket paths come from THelpSocket::Path and
 * lie under the runtime folder kept in FRuntime, and every test takes a fresh UUID identifier so
 * that no two runs share a socket. The file helpers write small books into temporary folders, and
 * each test builds its own form from them.
 */
#include "FormsTestSupport.h"
#include "HelpViewerSupport.h"
#include "THelpServer.h"
#include "THelpViewerForm.h"
#include "Translations.h"
#include "../common/VisibleTexts.h"
#include "../common/Translators.h"

#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QLocalSocket>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFileInfo>
#include <QTest>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTranslator>
#include <QTreeWidget>
#include <QUuid>
#include <QtEndian>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray Utf16(const QString &text)
{
    // Copies the string's code units in the machine's byte order, two bytes each, with no
    // terminating zero: "ab" gives 4 bytes, and a character outside the basic plane gives a
    // surrogate pair of 4 bytes.
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

QByteArray Message(qint32 kind, qint32 count, const QByteArray &bytes)
{
    // Builds the same header the server reads: kind in bytes 0–3 and count in bytes 4–7, both
    // little-endian. Bytes is appended as given, so a row can state a count that does not match
    // its payload, as the negative and oversized rows do; Message(48, 0, {}) is just the 8-byte
    // header.
    QByteArray message(8, '\0');
    qToLittleEndian(kind, message.data());
    qToLittleEndian(count, message.data() + 4);
    return message + bytes;
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // False when the file cannot be opened or when fewer bytes were written than given, so a
    // QVERIFY around it catches a short write as well.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray Page(const char *title, const char *body)
{
    // Title and body go in unescaped, so callers can pass markup such as links, ids and lists; the
    // charset meta makes the Cyrillic bytes read as UTF-8.
    return QByteArray("<html><head><meta charset=\"utf-8\"><title>") + title + "</title></head><body>" + body +
           "</body></html>";
}

QStringList Captions(const QListWidget *list)
{
    QStringList captions;
    // The rows' texts in list order, trimmed, so the comparisons ignore any padding the viewer
    // puts around a caption.
    for (int i = 0; i < list->count(); ++i)
        captions << list->item(i)->text().trimmed();
    return captions;
}

// The interface language of the test from now on, as the viewer sets it;
// an empty one takes the catalogs away again, leaving Locale the default.
void UseLanguage(const QString &language, const QLocale &locale = QLocale())
{
    // Removes the catalogs first, so that catalogs from an earlier language never stay installed
    // alongside the new ones.
    DropTranslators();
    if (language.isEmpty())
        QLocale::setDefault(locale);
    else
        SetInterfaceLanguage(language);
}

// A small book in English, its contents page telling its language as Lang.
bool WriteEnglishBook(const QString &folder, const QByteArray &lang)
{
    const QDir dir(folder);
    // Every page is in English, and only the lang attribute of Contents.html changes between
    // calls. This lets a test keep the text fixed and see what the declared language alone does to
    // search.
    return WriteFile(dir.filePath(QStringLiteral("Contents.html")),
                     "<!DOCTYPE html>\n<html lang=\"" + lang + "\"><head><meta charset=\"utf-8\">"
                     "<title>Contents</title></head><body><h1>Contents</h1></body></html>") &&
           WriteFile(dir.filePath(QStringLiteral("Export.html")),
                     Page("Saving to a file", "<p>To export the card, choose a format.</p>")) &&
           WriteFile(dir.filePath(QStringLiteral("Log.html")),
                     Page("Log", "<p>The log is exported to ADIF; the exported QSOs are marked.</p>")) &&
           WriteFile(dir.filePath(QStringLiteral("Print.html")),
                     Page("Printing", "<p>Before printing, check the printer. Printed cards come out face "
                                      "down.</p>")) &&
           WriteFile(dir.filePath(QStringLiteral("Cards.html")),
                     Page("Cards", "<p>A card can be turned. Two cards fit on a sheet.</p>"));
}

} // namespace

// Each private slot is one QTest case. The real-viewer cases start separate processes and wait for
// them through their sockets, while the other cases build a server or a form in this process.
class TestTvnhelp : public QObject
{
    Q_OBJECT

private slots:
    void decodeText_data();
    void decodeText();
    void serverMessages_data();
    void serverMessages();
    void listenTakesNoOtherFile_data();
    void listenTakesNoOtherFile();
    void oneServerPerIdentifier();
    void idleAndSurplusConnectionsDropped();
    void contentsTreeFollowsThePage();
    void searchInTheBook();
    void searchFindsWordForms_data();
    void searchFindsWordForms();
    void searchFollowsTheBookLanguage_data();
    void searchFollowsTheBookLanguage();
    void nextHitWithF3();
    void windowInTheInterfaceLanguage_data();
    void windowInTheInterfaceLanguage();
    void picturesFitThePane();
    void hugePageRefused();
    void printThePageShown();
    void realViewerKeepsTheFileItsIdentifierNames();
    void realViewersStartedTogether();
    void realViewerUnderAFloodOfIdleClients();
    void realViewerGivenAHugePage();
    void realViewerSpeaksItsLanguage_data();
    void realViewerSpeaksItsLanguage();

private:
    // The folder that socket paths must lie in: listenTakesNoOtherFile checks that a socket path
    // starts with it, and realViewerKeepsTheFileItsIdentifierNames checks that the socket's folder
    // is exactly this one.
    TRuntimeFolder FRuntime;
};

// DecodeText reads UTF-16 up to the first zero code unit, ignoring whatever follows it. It drops a
// trailing odd byte and a high surrogate left without its partner.
void TestTvnhelp::decodeText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    const QString cyrillic = QString::fromUtf8("Справка");
    QTest::newRow("zero padded") << Utf16(cyrillic) + QByteArray(20, '\0') << cyrillic;
    QTest::newRow("bytes after the zero") << Utf16(QStringLiteral("ab")) + QByteArray(2, '\0') + Utf16(QStringLiteral("cd")) << QStringLiteral("ab");
    QTest::newRow("no zero at all") << Utf16(QStringLiteral("abc")) << QStringLiteral("abc");
    const QString clef = QStringLiteral("x") + QString::fromUcs4(U"\U0001D11E");
    // The clef is "x" plus a surrogate pair, 6 bytes in all; left(4) keeps "x" and the high
    // surrogate only, and the lone half is dropped, leaving "x".
    QTest::newRow("pair cut by the count") << Utf16(clef).left(4) << QStringLiteral("x");
    QTest::newRow("whole pair kept") << Utf16(clef) << clef;
    QTest::newRow("odd byte count") << Utf16(QStringLiteral("ab")) + QByteArray(1, 'z') << QStringLiteral("ab");
}

void TestTvnhelp::decodeText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // Called directly on the static function, so no socket is needed for these rows.
    QCOMPARE(THelpServer::DecodeText(bytes), text);
}

void TestTvnhelp::serverMessages_data()
{
    // Each write is one separate write to the socket, so a row can split a message across reads or
    // put two messages in one read.
    QTest::addColumn<QList<QByteArray>>("writes"); // written one after another
    QTest::addColumn<QStringList>("handled");
    QTest::addColumn<int>("acknowledged");
    QTest::addColumn<bool>("dropped"); // the viewer ends the connection

    // Texts are padded with zeros up to the count, and the count is in bytes: "/book" takes 10 of
    // the 260 bytes, and the rest is zeros that DecodeText stops at.
    const QByteArray folder = Message(16, 260, (Utf16(QStringLiteral("/book")) + QByteArray(260, '\0')).left(260));
    const QByteArray page = Message(32, 128, (Utf16(QStringLiteral("MainForm")) + QByteArray(128, '\0')).left(128));
    QTest::newRow("two in one write") << QList<QByteArray>{folder + page}
                                      << QStringList{QStringLiteral("16:/book"), QStringLiteral("32:MainForm")} << 2 << false;
    // The first cut at 5 falls inside the 8-byte header, so the server has to keep partial input
    // until the header and then the text are complete.
    QTest::newRow("one in pieces") << QList<QByteArray>{page.left(5), page.mid(5, 60), page.mid(65)}
                                   << QStringList{QStringLiteral("32:MainForm")} << 1 << false;
    QTest::newRow("empty text") << QList<QByteArray>{Message(48, 0, {})} << QStringList{QStringLiteral("48:")} << 1 << false;
    // A valid page message follows the bad header, and it must not be handled: after a bad count
    // the connection is ended rather than read on.
    QTest::newRow("negative count") << QList<QByteArray>{Message(32, -1, {}) + page} << QStringList{} << 0 << true;
    QTest::newRow("count beyond any message") << QList<QByteArray>{Message(32, 1 << 30, {}) + page} << QStringList{} << 0 << true;
}

// Compares what the server handled, and what it sent back, against each row's expected outcome.
void TestTvnhelp::serverMessages()
{
    QFETCH(QList<QByteArray>, writes);
    QFETCH(QStringList, handled);
    QFETCH(int, acknowledged);
    QFETCH(bool, dropped);

    const QString name = QStringLiteral("tvnhelp-test-") + QUuid::createUuid().toString(QUuid::Id128);
    THelpServer server(0xABCDEF);
    // OnMessage is set only after Listen, but before any client writes, so no message reaches the
    // server before the handler is in place.
    QCOMPARE(server.Listen(name), THelpServer::TListen::Listening);
    QStringList received;
    server.OnMessage = [&](THelpServer *sender, int kind, const QString &text) {
        QCOMPARE(sender, &server);
        received << QString::number(kind) + QLatin1Char(':') + text;
    };

    QLocalSocket client;
    client.connectToServer(THelpSocket::Path(name));
    QTRY_COMPARE(client.bytesAvailable(), qint64(8));
    // The greeting is the 8-byte number given to the constructor, sent little-endian before
    // anything else; reading it now leaves only the acknowledgement bytes in the buffer.
    QCOMPARE(qFromLittleEndian<quint64>(client.read(8).constData()), quint64(0xABCDEF));
    for (const QByteArray &bytes : writes) {
        client.write(bytes);
        client.flush();
        // The pause gives the server a chance to read each write on its own, so the split rows
        // really arrive in pieces.
        QTest::qWait(20);
    }
    if (dropped) {
        QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
    } else {
        // One byte per handled message: the greeting was already read, so bytesAvailable equals
        // the number of messages acknowledged, for example 2 for "two in one write".
        QTRY_COMPARE(client.bytesAvailable(), qint64(acknowledged));
    }
    QCOMPARE(received, handled);
}

// A socket file left behind by a viewer that ended without removing it.
static bool LeaveStaleSocket(const QString &path)
{
    // Zero-initialising the address leaves a terminating zero after the path, which is why the
    // size check rejects a path that fills the whole of sun_path.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    if (native.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, native.constData(), native.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    // Closing without unlinking leaves a socket file on disk with no one listening on it, which is
    // how a viewer that crashed leaves its socket.
    if (fd >= 0)
        ::close(fd);
    return bound;
}

void TestTvnhelp::listenTakesNoOtherFile_data()
{
    // Only an empty place or a leftover socket lets Listen succeed; a regular file, a link or a
    // folder at the socket's path makes it fail.
    QTest::addColumn<QString>("occupant"); // what lies where the socket goes
    QTest::addColumn<bool>("listens");

    QTest::newRow("nothing") << QString() << true;
    QTest::newRow("stale socket of a viewer") << QStringLiteral("socket") << true;
    QTest::newRow("regular file") << QStringLiteral("file") << false;
    QTest::newRow("link to a file") << QStringLiteral("link") << false;
    QTest::newRow("folder") << QStringLiteral("folder") << false;
}

// Listen may take over a leftover socket file but must leave any other kind of file at the socket
// path as it was.
void TestTvnhelp::listenTakesNoOtherFile()
{
    QFETCH(QString, occupant);
    QFETCH(bool, listens);
    const QString id = QStringLiteral("tvnhelp-test-") + QUuid::createUuid().toString(QUuid::Id128);
    const QString path = THelpSocket::Path(id);
    QVERIFY(path.startsWith(FRuntime.Path() + QLatin1Char('/')));
    QTemporaryDir elsewhere;
    // The link's target lies in another temporary folder, so the test can check that Listen
    // neither wrote through the link nor removed the file it points to.
    const QString target = elsewhere.filePath(QStringLiteral("notes.txt"));
    QVERIFY(WriteFile(target, "keep me"));
    if (occupant == QLatin1String("socket"))
        QVERIFY(LeaveStaleSocket(path));
    else if (occupant == QLatin1String("file"))
        QVERIFY(WriteFile(path, "keep me"));
    else if (occupant == QLatin1String("link"))
        QVERIFY(QFile::link(target, path));
    else if (occupant == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));

    THelpServer server(1);
    QCOMPARE(server.Listen(id), listens ? THelpServer::TListen::Listening : THelpServer::TListen::Failed);
    if (listens) {
        QLocalSocket client;
        // Once a stale socket has been replaced, a client reaches the new server and gets its
        // greeting of 1.
        QCOMPARE(HelpGreeting(client, id), quint64(1));
        return;
    }
    // On failure the error text names the path that blocked the socket, so the user can see which
    // file is in the way.
    QVERIFY2(server.ErrorText().contains(path), qPrintable(server.ErrorText()));
    QFile kept(occupant == QLatin1String("link") ? target : path);
    if (occupant != QLatin1String("folder")) {
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep me"));
    }
    // The link must still be a link and the folder still a folder; a folder's content is not read,
    // which is why the block above skips it.
    QCOMPARE(QFileInfo(path).isSymLink(), occupant == QLatin1String("link"));
    QCOMPARE(QFileInfo(path).isDir(), occupant == QLatin1String("folder"));
}

void TestTvnhelp::oneServerPerIdentifier()
{
    const QString id = QStringLiteral("tvnhelp-test-") + QUuid::createUuid().toString(QUuid::Id128);
    auto first = std::make_unique<THelpServer>(1);
    QCOMPARE(first->Listen(id), THelpServer::TListen::Listening);
    THelpServer second(2);
    // AlreadyServed rather than Failed: the second server finds a live server on the identifier
    // and leaves it alone.
    QCOMPARE(second.Listen(id), THelpServer::TListen::AlreadyServed);
    QLocalSocket client;
    // The greeting still comes from the first server, so the second one did not take the socket
    // over.
    QCOMPARE(HelpGreeting(client, id), quint64(1));
    // Aborted so the same socket object can connect again to the third server below.
    client.abort();

    // Once the first has gone, the identifier is free again.
    first.reset();
    // Once the first server has been destroyed, the identifier is free again, and the greeting of
    // 3 shows that the third server now answers.
    THelpServer third(3);
    QCOMPARE(third.Listen(id), THelpServer::TListen::Listening);
    QCOMPARE(HelpGreeting(client, id), quint64(3));
}

void TestTvnhelp::idleAndSurplusConnectionsDropped()
{
    const QString id = QStringLiteral("tvnhelp-test-") + QUuid::createUuid().toString(QUuid::Id128);
    THelpServer server(7);
    QCOMPARE(server.Listen(id), THelpServer::TListen::Listening);
    QStringList received;
    server.OnMessage = [&](THelpServer *, int kind, const QString &text) {
        received << QString::number(kind) + QLatin1Char(':') + text;
    };

    // More clients than the server keeps: the ones idle longest go first.
    constexpr int Extra = 5;
    std::vector<std::unique_ptr<QLocalSocket>> clients;
    // Waiting for each greeting before opening the next connection makes the order of connections,
    // and so how long each has been idle, fixed.
    for (int i = 0; i < THelpServer::MaxConnections + Extra; ++i) {
        clients.push_back(std::make_unique<QLocalSocket>());
        clients.back()->connectToServer(THelpSocket::Path(id));
        QTRY_COMPARE(clients.back()->bytesAvailable(), qint64(8));
    }
    // With 5 connections too many, the 5 opened first are the ones dropped, and the newest stays
    // connected.
    QCOMPARE(server.ConnectionCount(), THelpServer::MaxConnections);
    for (int i = 0; i < Extra; ++i)
        QTRY_COMPARE(clients[i]->state(), QLocalSocket::UnconnectedState);
    QLocalSocket *last = clients.back().get();
    QCOMPARE(last->state(), QLocalSocket::ConnectedState);
    last->write(HelpMessage(48, 50, QStringLiteral("Kardolan")));
    // 9 bytes: the 8 of the greeting, never read here, plus 1 acknowledging the message.
    QTRY_COMPARE(last->bytesAvailable(), qint64(9));
    QCOMPARE(received, QStringList{QStringLiteral("48:Kardolan")});

    // A silent connection is closed once it has idled long enough.
    server.SetIdleTimeout(300);
    QLocalSocket idle;
    idle.connectToServer(THelpSocket::Path(id));
    QTRY_COMPARE(idle.bytesAvailable(), qint64(8));
    QTRY_COMPARE(idle.state(), QLocalSocket::UnconnectedState);
}

// The caption of the contents entry selected; empty when none is.
QString SelectedEntry(const THelpViewerForm &form)
{
    const QList<QTreeWidgetItem *> selected = form.Contents()->selectedItems();
    if (selected.isEmpty() || form.Contents()->currentItem() != selected.first())
        return {};
    return selected.first()->text(0);
}

// Clicks the link whose text is Text on the page shown.
void ClickLink(QTextBrowser *browser, const QString &text)
{
    // Finds the first place the text occurs, so the text given should appear only once on the
    // page.
    const QTextCursor link = browser->document()->find(text);
    QVERIFY2(!link.isNull(), qPrintable(text));
    QTextCursor middle(browser->document());
    // Clicks at the middle character of the match, so the click lands inside the link rather than
    // on its edge.
    middle.setPosition((link.selectionStart() + link.selectionEnd()) / 2);
    const QPoint at = browser->cursorRect(middle).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
}

// Checks that the contents tree is built from the book's contents page and that it selects the
// entry for whichever page is shown, however that page was reached.
void TestTvnhelp::contentsTreeFollowsThePage()
{
    QTemporaryDir book;
    QVERIFY(WriteFile(book.filePath(QStringLiteral("Contents.html")),
                      Page("Содержание книги", "<p class=\"nav\"><a href=\"Contents.html\">Содержание</a></p>"
                                               "<h1>Содержание книги</h1><p><a href=\"Loose.html\">Вне списка</a></p>"
                                               "<ul><li><a href=\"Main.html\">Главное окно</a>"
                                               "<ul><li><a href=\"Grid.html\">Сетка</a></li>"
                                               "<li><a href=\"Grid.html#step\">Шаг сетки</a></li></ul></li>"
                                               "<li><a href=\"https://example.org/\">Сайт</a></li>"
                                               "<li><a href=\"Print.html\"><b>&laquo;Печать&raquo;</b> &amp;&#32;PDF</a></li></ul>")));
    QVERIFY(WriteFile(book.filePath(QStringLiteral("Main.html")),
                      Page("Главное окно", "<p>Лента команд. <a href=\"Print.html\">Как печатать</a>, "
                                           "<a href=\"Loose.html\">страница вне содержания</a>.</p>")));
    QVERIFY(WriteFile(book.filePath(QStringLiteral("Grid.html")),
                      Page("Сетка", "<p>Сетка</p><p id=\"step\">Шаг сетки</p>")));
    QVERIFY(WriteFile(book.filePath(QStringLiteral("Print.html")), Page("Печать", "<p>Принтер</p>")));
    QVERIFY(WriteFile(book.filePath(QStringLiteral("Loose.html")), Page("Вне содержания", "<p>Сноска</p>")));

    THelpViewerForm form;
    // The window's page comes as F1 sends it: the folder, then the page the
    // index gave for the window's topic.
    const QString id = QStringLiteral("tvnhelp-test-") + QUuid::createUuid().toString(QUuid::Id128);
    THelpServer server(1);
    QCOMPARE(server.Listen(id), THelpServer::TListen::Listening);
    // Messages reach the form the same way they would from F1: through the server, which passes
    // each kind and text on to Receive.
    server.OnMessage = [&form](THelpServer *, int kind, const QString &text) { form.Receive(kind, text); };
    QVERIFY(SendToViewer(id, HelpMessage(16, 260, book.path())));
    // The window title becomes this text plus " — " and the page title, and this text alone when
    // no page title applies.
    form.SetTitle(QStringLiteral("Kardolan"));

    // The nested list as a tree; an address outside the book is no entry.
    QTreeWidget *tree = form.Contents();
    // Three top-level entries: the link in the paragraph is not an entry, the link to the outside
    // site is dropped, and the bold text and entities of the last caption become plain text.
    QCOMPARE(tree->topLevelItemCount(), 3);
    QCOMPARE(tree->topLevelItem(0)->text(0), QString::fromUtf8("Содержание"));
    QTreeWidgetItem *main = tree->topLevelItem(1);
    QCOMPARE(main->text(0), QString::fromUtf8("Главное окно"));
    QCOMPARE(main->childCount(), 2);
    QCOMPARE(main->child(0)->text(0), QString::fromUtf8("Сетка"));
    QCOMPARE(main->child(1)->text(0), QString::fromUtf8("Шаг сетки"));
    QCOMPARE(tree->topLevelItem(2)->text(0), QString::fromUtf8("«Печать» & PDF"));
    QVERIFY(!main->isExpanded());

    // Opening a page selects its entry, here "Сетка" rather than the anchored "Шаг сетки", and
    // expands its parent, which was closed before.
    QVERIFY(SendToViewer(id, HelpMessage(32, 128, QStringLiteral("Grid.html"))));
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(form.windowTitle(), QString::fromUtf8("Kardolan — Сетка"));
    QCOMPARE(SelectedEntry(form), QString::fromUtf8("Сетка"));
    QVERIFY(main->isExpanded());

    // An entry opened with the mouse, and with the keyboard.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(main).center());
    QCOMPARE(form.windowTitle(), QString::fromUtf8("Kardolan — Главное окно"));
    QCOMPARE(SelectedEntry(form), QString::fromUtf8("Главное окно"));
    tree->setFocus();
    // From "Главное окно", the first Down reaches "Сетка" and the second reaches "Шаг сетки", so
    // Return opens Grid.html at its "step" anchor.
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(form.Browser()->source().fragment(), QStringLiteral("step"));
    QCOMPARE(SelectedEntry(form), QString::fromUtf8("Шаг сетки"));

    // Links on the page: into the contents, and to a page it does not list.
    form.ShowPage(QStringLiteral("Main"));
    QCOMPARE(SelectedEntry(form), QString::fromUtf8("Главное окно"));
    ClickLink(form.Browser(), QString::fromUtf8("Как печатать"));
    QCOMPARE(form.windowTitle(), QString::fromUtf8("Kardolan — Печать"));
    QCOMPARE(SelectedEntry(form), QString::fromUtf8("«Печать» & PDF"));
    // Going back to Main first means the next link is followed from Main; it also throws away the
    // Print page that was ahead in the history.
    form.Browser()->backward();
    ClickLink(form.Browser(), QString::fromUtf8("страница вне содержания"));
    QCOMPARE(form.windowTitle(), QString::fromUtf8("Kardolan — Вне содержания"));
    QCOMPARE(SelectedEntry(form), QString());

    // Back and forward with the keys of the platform.
    QTest::keySequence(&form, QKeySequence::Back);
    QCOMPARE(form.windowTitle(), QString::fromUtf8("Kardolan — Главное окно"));
    QCOMPARE(SelectedEntry(form), QString::fromUtf8("Главное окно"));
    QTest::keySequence(&form, QKeySequence::Forward);
    QCOMPARE(SelectedEntry(form), QString());
    QTest::keySequence(&form, QKeySequence::Back);
    QTest::keySequence(&form, QKeySequence::Back);
    QCOMPARE(form.windowTitle(), QString::fromUtf8("Kardolan — Сетка"));
    QCOMPARE(SelectedEntry(form), QString::fromUtf8("Шаг сетки"));

    // The contents page is an entry; a page the book lacks selects nothing.
    form.ShowPage(QString());
    QCOMPARE(form.windowTitle(), QString::fromUtf8("Kardolan — Содержание книги"));
    QCOMPARE(SelectedEntry(form), QString::fromUtf8("Содержание"));
    form.ShowPage(QStringLiteral("NoSuchForm"));
    // For a missing page, the browser shows a note naming it, and the title falls back to the bare
    // "Kardolan".
    QVERIFY(form.Browser()->toPlainText().contains(QString::fromUtf8("В справке нет страницы «NoSuchForm».")));
    QCOMPARE(form.windowTitle(), QStringLiteral("Kardolan"));
    QCOMPARE(SelectedEntry(form), QString());
}

// Covers search from the Find key to opening a result: the match is found, the page opens with the
// matched word selected, and a search with no matches is shown as such.
void TestTvnhelp::searchInTheBook()
{
    QTemporaryDir book;
    QVERIFY(WriteFile(book.filePath(QStringLiteral("Contents.html")), Page("Содержание", "<p>разделы</p>")));
    QVERIFY(WriteFile(book.filePath(QStringLiteral("A.html")), Page("Печать", "<p>Печать в файл PDF</p>")));
    QVERIFY(WriteFile(book.filePath(QStringLiteral("B.html")), Page("Сетка", "<p>Шаг сетки</p>")));
    // Words inside markup are not text of the page.
    QVERIFY(WriteFile(book.filePath(QStringLiteral("C.html")), Page("Цвет", "<p class=\"pdf\">Цвет фона</p>")));

    THelpViewerForm form;
    form.SetFolder(book.path());
    form.ShowPage(QString());
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    // The Find key moves the focus into the search field, which is then picked up as the focused
    // widget.
    QTest::keySequence(&form, QKeySequence::Find);
    auto *search = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(search);
    QTest::keyClicks(search, QStringLiteral("pdf"));
    QTest::keyClick(search, Qt::Key_Return);
    // Only page A matches "pdf", case ignored, even though page C has "pdf" in a class attribute.
    QCOMPARE(Captions(form.Results()), QStringList{QString::fromUtf8("Печать")});

    QListWidget *results = form.Results();
    results->setCurrentRow(0);
    results->setFocus();
    QTest::keyClick(results, Qt::Key_Return);
    QCOMPARE(form.Browser()->source(), QUrl::fromLocalFile(book.filePath(QStringLiteral("A.html"))));
    // The matched word is selected as the page writes it, "PDF", not as it was typed.
    QCOMPARE(form.Browser()->textCursor().selectedText(), QStringLiteral("PDF"));

    form.Search(QString::fromUtf8("нет такого"));
    // With no matches, the list shows a single row saying that nothing was found, rather than
    // staying empty.
    QCOMPARE(Captions(form.Results()), QStringList{QString::fromUtf8("Ничего не найдено")});
}

// A book whose pages use the forms of a few words, each page's count of
// them making the order of the results plain.
static bool WriteWordFormsBook(const QString &folder)
{
    // Every page but the contents uses forms of "экспорт", "карточка", "печать", "настройка" or
    // "ёлочный", in counts that fix the order of results. Print.html, for example, has two forms
    // of "карточка", Export.html has one, and Cards.html has the word in its title.
    const QDir dir(folder);
    return WriteFile(dir.filePath(QStringLiteral("Contents.html")), Page("Содержание", "<h1>Содержание</h1>")) &&
           WriteFile(dir.filePath(QStringLiteral("Export.html")),
                     Page("Сохранение в файл", "<p>Для экспорта карточки выберите формат.</p>")) &&
           WriteFile(dir.filePath(QStringLiteral("Print.html")),
                     Page("Печать", "<p>Перед печатью проверьте принтер: печать карточек идёт по одной, карточками вниз.</p>")) &&
           WriteFile(dir.filePath(QStringLiteral("Cards.html")),
                     Page("Карточки", "<p>Карточку можно повернуть. Две карточки на листе.</p>"
                                      "<p>Ёлочные игрушки и картотека — другие слова.</p>")) &&
           WriteFile(dir.filePath(QStringLiteral("Log.html")),
                     Page("Журнал", "<p>Экспортом журнала занят логгер; экспорту подлежат связи.</p>"
                                    "<p>Елочные гирлянды.</p>")) &&
           WriteFile(dir.filePath(QStringLiteral("Settings.html")),
                     Page("Настройки", "<p>Настроек печати здесь нет.</p>"));
}

void TestTvnhelp::searchFindsWordForms_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("titles"); // best first

    // A row lists titles best first, separated by '|'.
    const auto titles = [](const char *list) { return QString::fromUtf8(list).split(QLatin1Char('|')); };
    // Журнал has two forms (Экспортом and экспорту) and Сохранение в файл has one (экспорта), so
    // Журнал comes first.
    QTest::newRow("экспорт finds экспорта") << QString::fromUtf8("экспорт") << titles("Журнал|Сохранение в файл");
    QTest::newRow("экспортом finds экспорт") << QString::fromUtf8("ЭКСПОРТОМ") << titles("Журнал|Сохранение в файл");
    // The title counts most, then the number of hits.
    QTest::newRow("карточек") << QString::fromUtf8("карточек") << titles("Карточки|Печать|Сохранение в файл");
    // "печать" is also a verb's form to the stemmer, yet finds the noun's.
    QTest::newRow("печати") << QString::fromUtf8("печати") << titles("Печать|Настройки");
    // Печать has the word in its title and in its text (печатью, печать), and Настройки has
    // "печати" in its text only.
    QTest::newRow("печать") << QString::fromUtf8("печать") << titles("Печать|Настройки");
    QTest::newRow("настройка") << QString::fromUtf8("настройка") << titles("Настройки");
    QTest::newRow("экспортировать") << QString::fromUtf8("экспортировать") << titles("Журнал|Сохранение в файл");
    QTest::newRow("ё as е") << QString::fromUtf8("ёлочный") << titles("Карточки|Журнал");
    // Only the export page has forms of both words; Журнал has no "карточка", and Печать has no
    // "экспорт".
    QTest::newRow("every word must be there") << QString::fromUtf8("экспорт карточки") << titles("Сохранение в файл");
    // "картотека" and "карточки" share letters with "карта" but not its stem, so nothing matches.
    QTest::newRow("a word of another stem") << QString::fromUtf8("карта") << titles("Ничего не найдено");
}

void TestTvnhelp::searchFindsWordForms()
{
    QFETCH(QString, query);
    QFETCH(QStringList, titles);
    QTemporaryDir book;
    QVERIFY(WriteWordFormsBook(book.path()));
    THelpViewerForm form;
    form.SetFolder(book.path());
    // Search works on the folder without a page being shown or the window being opened.
    form.Search(query);
    QCOMPARE(Captions(form.Results()), titles);
}

void TestTvnhelp::searchFollowsTheBookLanguage_data()
{
    QTest::addColumn<QByteArray>("lang"); // the book's, on its contents page
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("titles"); // best first

    const auto titles = [](const char *list) { return QString::fromUtf8(list).split(QLatin1Char('|')); };
    // "Printing" and "Printed" on the print page are forms of "print"; "printer" is not counted as
    // one.
    QTest::newRow("print finds printing, printed") << QByteArray("en") << u"print"_s << titles("Printing");
    // "printer" is a word of its own, not a form of "print".
    QTest::newRow("printers finds printer") << QByteArray("en") << u"Printers"_s << titles("Printing");
    QTest::newRow("exporting finds exported, exports") << QByteArray("en") << u"exporting"_s
                                                       << titles("Log|Saving to a file");
    // The card page has the word in its title, while the export and print pages have it only in
    // their text.
    QTest::newRow("CARD, title first") << QByteArray("en") << u"CARD"_s << titles("Cards|Saving to a file|Printing");
    QTest::newRow("every word must be there") << QByteArray("en") << u"exported cards"_s
                                              << titles("Saving to a file");
    QTest::newRow("English of a region") << QByteArray("en-GB") << u"print"_s << titles("Printing");
    // A Russian book keeps words of other scripts whole: only the very word is found.
    QTest::newRow("Russian book, Latin words whole") << QByteArray("ru") << u"print"_s
                                                     << titles("Ничего не найдено");
    QTest::newRow("Russian book, the same word") << QByteArray("ru") << u"printing"_s << titles("Printing");
}

// The stems are those of the book's language, whichever book was shown before.
void TestTvnhelp::searchFollowsTheBookLanguage()
{
    QFETCH(QByteArray, lang);
    QFETCH(QString, query);
    QFETCH(QStringList, titles);
    QTemporaryDir book, other;
    QVERIFY(WriteEnglishBook(book.path(), lang));
    // The other book is given the opposite language, so stems left over from searching it first
    // would change the result.
    QVERIFY(WriteEnglishBook(other.path(), lang == "ru" ? QByteArray("en") : QByteArray("ru")));
    THelpViewerForm form;
    form.SetFolder(other.path());
    form.Search(query);
    form.SetFolder(book.path());
    form.Search(query);
    QCOMPARE(Captions(form.Results()), titles);
}

// Checks that F3 walks the search hits across pages, stops at either end with a status message,
// and marks every hit on the page shown.
void TestTvnhelp::nextHitWithF3()
{
    QTemporaryDir book;
    QVERIFY(WriteFile(book.filePath(QStringLiteral("Contents.html")),
                      Page("Содержание", "<h1>Содержание</h1><ul><li><a href=\"A.html\">Первая</a></li></ul>")));
    QVERIFY(WriteFile(book.filePath(QStringLiteral("A.html")),
                      Page("Экспорт", "<p>Экспорт в файл.</p><ul><li>Формат экспорта</li></ul>"
                                      "<table><tr><td>Перед экспортом</td></tr></table>")));
    QVERIFY(WriteFile(book.filePath(QStringLiteral("B.html")), Page("Журнал", "<p>К экспорту готово.</p>")));
    QVERIFY(WriteFile(book.filePath(QStringLiteral("C.html")), Page("Сетка", "<p>Шаг сетки</p>")));

    THelpViewerForm form;
    form.SetFolder(book.path());
    form.ShowPage(QString());
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keySequence(&form, QKeySequence::Find);
    QLineEdit *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(field);
    TypeText(field, QString::fromUtf8("экспорт"));
    QTest::keyClick(field, Qt::Key_Return);
    // The result order follows the pages' hits: Экспорт has three and Журнал one.
    QCOMPARE(Captions(form.Results()), (QStringList{QString::fromUtf8("Экспорт"), QString::fromUtf8("Журнал")}));

    // Each press: the page and the word selected, or what the status bar says.
    // The contents follow: A is listed, B is not.
    struct TStep
    {
        Qt::KeyboardModifiers Modifiers;
        const char *Page;
        const char *Hit;
        const char *Message;
        const char *Entry;
    };
    // Ten presses: three hits on A and one on B forwards, then the end message, then Shift+F3 back
    // over A's hits to the top message. A plain F3 at the top moves on to the second hit.
    const TStep steps[] = {
        {Qt::NoModifier, "A.html", "Экспорт", "", "Первая"},
        {Qt::NoModifier, "A.html", "экспорта", "", "Первая"},
        {Qt::NoModifier, "A.html", "экспортом", "", "Первая"},
        {Qt::NoModifier, "B.html", "экспорту", "", ""},
        {Qt::NoModifier, "B.html", "экспорту", "Дальше совпадений нет", ""},
        {Qt::ShiftModifier, "A.html", "экспортом", "", "Первая"},
        {Qt::ShiftModifier, "A.html", "экспорта", "", "Первая"},
        {Qt::ShiftModifier, "A.html", "Экспорт", "", "Первая"},
        {Qt::ShiftModifier, "A.html", "Экспорт", "Выше совпадений нет", "Первая"},
        {Qt::NoModifier, "A.html", "экспорта", "", "Первая"},
    };
    int number = 0;
    for (const TStep &step : steps) {
        ++number;
        // The press goes to whatever has the focus, so F3 works wherever the keyboard is.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3, step.Modifiers);
        const QString where = QStringLiteral("press %1").arg(number);
        QVERIFY2(form.Browser()->source().toLocalFile().endsWith(QLatin1String(step.Page)), qPrintable(where));
        QVERIFY2(form.Browser()->textCursor().selectedText() == QString::fromUtf8(step.Hit), qPrintable(where));
        QVERIFY2(form.statusBar()->currentMessage() == QString::fromUtf8(step.Message), qPrintable(where));
        QVERIFY2(SelectedEntry(form) == QString::fromUtf8(step.Entry), qPrintable(where));
    }

    // Every hit of the page is marked, and only the hits.
    QStringList marked;
    // After the last press A is shown, so the marks are its three hits, in page order; the test
    // then shows C, which has no hits, to see the marks cleared.
    for (const QTextEdit::ExtraSelection &mark : form.Browser()->extraSelections())
        marked << mark.cursor.selectedText();
    QCOMPARE(marked, (QStringList{QString::fromUtf8("Экспорт"), QString::fromUtf8("экспорта"),
                                  QString::fromUtf8("экспортом")}));
    form.ShowPage(QStringLiteral("C"));
    QVERIFY(form.Browser()->extraSelections().isEmpty());
}

// The width and height the page shown draws its pictures at, in order.
static QList<QSizeF> PictureSizes(QTextBrowser *browser)
{
    QList<QSizeF> sizes;
    // Collects every picture in document order, at the size it is drawn at, so the checks below
    // can index the three pictures as 0, 1 and 2.
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat format = it.fragment().charFormat().toImageFormat();
                sizes.append({format.width(), format.height()});
            }
        }
    }
    return sizes;
}

void TestTvnhelp::windowInTheInterfaceLanguage_data()
{
    QTest::addColumn<QString>("language");
    // Texts that must be among those the window shows, in the language of the row.
    QTest::addColumn<QStringList>("shown"); // among the window's texts
    QTest::addColumn<QString>("notFound");  // on the page of a page the book lacks
    QTest::addColumn<QString>("found");     // the status bar after a search
    QTest::addColumn<bool>("russian");      // whether any text is Russian

    QTest::newRow("English") << u"en"_s
                             << QStringList{u"Contents"_s, u"Search"_s, u"Back"_s, u"Forward"_s, u"Print"_s,
                                            u"Search the help"_s, u"Nothing found"_s}
                             << u"The help has no page “NoSuchForm”."_s << u"Pages found: 0"_s << false;
    QTest::newRow("Russian") << u"ru"_s
                             << QStringList{u"Содержание"_s, u"Поиск"_s, u"Назад"_s, u"Вперёд"_s, u"Печать"_s,
                                            u"Поиск в справке"_s, u"Ничего не найдено"_s}
                             << u"В справке нет страницы «NoSuchForm»."_s << u"Найдено страниц: 0"_s << true;
}

// The viewer's window speaks the language it was started in, whatever the
// book's: an English window shows no Russian.
void TestTvnhelp::windowInTheInterfaceLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, shown);
    QFETCH(QString, notFound);
    QFETCH(QString, found);
    QFETCH(bool, russian);
    // Remembers the locale before changing it, so it can be restored after the checks.
    const QLocale before;
    UseLanguage(language);
    QTemporaryDir book;
    QVERIFY(WriteEnglishBook(book.path(), "en"));
    THelpViewerForm form;
    form.SetFolder(book.path());
    form.ShowPage(u"NoSuchForm"_s);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keySequence(&form, QKeySequence::Find);
    auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(field);
    // A search that finds nothing sets the status bar's result message and the "Nothing found" row
    // that the checks look for.
    QTest::keyClicks(field, u"zzz"_s);
    QTest::keyClick(field, Qt::Key_Return);

    const QStringList texts = VisibleTexts(&form);
    // The rest of the suite runs without catalogs, as it began.
    UseLanguage({}, before);
    for (const QString &text : shown)
        QVERIFY2(texts.contains(text), qPrintable(text));
    QCOMPARE(CyrillicTexts(texts).isEmpty(), !russian);
    QVERIFY2(form.Browser()->toPlainText().contains(notFound), qPrintable(form.Browser()->toPlainText()));
    QCOMPARE(form.statusBar()->currentMessage(), found);
    // The first contents entry is captioned in the interface language, not in the book's.
    QCOMPARE(form.Contents()->topLevelItem(0)->text(0), shown.first());
}

void TestTvnhelp::picturesFitThePane()
{
    QTemporaryDir book;
    // Both wide pictures are 4 to 1, so a picture scaled down to fit must keep a height of a
    // quarter of its width.
    QImage wide(1200, 300, QImage::Format_RGB32);
    wide.fill(Qt::darkGreen);
    QVERIFY(wide.save(book.filePath(QStringLiteral("wide.png"))));
    QImage small(100, 50, QImage::Format_RGB32);
    small.fill(Qt::red);
    QVERIFY(small.save(book.filePath(QStringLiteral("small.png"))));
    QVERIFY(WriteFile(book.filePath(QStringLiteral("Contents.html")), Page("Содержание", "<h1>Содержание</h1>")));
    // The page's own width counts as the picture's size.
    QVERIFY(WriteFile(book.filePath(QStringLiteral("Shots.html")),
                      Page("Снимки", "<p><img src=\"wide.png\"></p><p><img src=\"small.png\"></p>"
                                     "<ul><li><img src=\"wide.png\" width=\"1000\"></li></ul>")));

    THelpViewerForm form;
    form.SetFolder(book.path());
    form.resize(700, 600);
    form.ShowPage(QStringLiteral("Shots"));
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTextBrowser *browser = form.Browser();

    const auto check = [&](const char *when) {
        // The room is the viewport's width less the document margin on both sides; for example, a
        // 560-pixel viewport with a margin of 4 leaves 552.
        const qreal room = browser->viewport()->width() - 2 * browser->document()->documentMargin();
        const QList<QSizeF> sizes = PictureSizes(browser);
        QCOMPARE(sizes.size(), 3);
        const QString what = QStringLiteral("%1: room %2, pictures %3×%4, %5×%6")
                                 .arg(QLatin1String(when)).arg(room)
                                 .arg(sizes[0].width()).arg(sizes[0].height())
                                 .arg(sizes[2].width()).arg(sizes[2].height());
        // The wide picture fills the room but never grows past its own 1200 pixels; with room 552
        // it is drawn at 552×138.
        QVERIFY2(qFuzzyCompare(sizes[0].width(), std::min<qreal>(1200, room)), qPrintable(what));
        QVERIFY2(qAbs(sizes[0].height() - sizes[0].width() / 4) < 0.01, qPrintable(what));
        // A picture smaller than the room keeps its own size.
        QCOMPARE(sizes[1], QSizeF(100, 50));
        QVERIFY2(sizes[2].width() <= std::min<qreal>(1000, room), qPrintable(what));
        // The picture in the list stays within the room and within its own width of 1000, but may
        // lose up to 100 to the list's indent.
        QVERIFY2(sizes[2].width() >= std::min<qreal>(1000, room - 100), qPrintable(what));
        QVERIFY2(qAbs(sizes[2].height() - sizes[2].width() / 4) < 0.01, qPrintable(what));
        // Nothing sticks out of the pane, the picture in the list included.
        QVERIFY2(browser->horizontalScrollBar()->maximum() == 0, qPrintable(what));
    };
    // Confirms the starting window is narrow enough that the wide pictures must be shrunk.
    QVERIFY(browser->viewport()->width() < 600);
    check("narrow");

    form.resize(1590, 600);
    // The resize takes effect through layout events, so the test waits until the viewport has
    // actually grown.
    QTRY_VERIFY(browser->viewport()->width() > 1300);
    check("wide"); // at its own size, not enlarged
    form.resize(900, 600);
    QTRY_VERIFY(browser->viewport()->width() < 800);
    check("narrower again");

    // A page shown again from the history is fitted too.
    form.ShowPage(QString());
    QTest::keySequence(&form, QKeySequence::Back);
    // No SetTitle was called, so the title prefix is the default "Справка".
    QCOMPARE(form.windowTitle(), QString::fromUtf8("Справка — Снимки"));
    check("back");
}

// A file of Bytes zero bytes that takes no room on the disk.
static bool SparseFile(const QString &path, qint64 bytes)
{
    QFile file(path);
    // Resizing an empty file extends it with zero bytes without writing them.
    return file.open(QIODevice::WriteOnly) && file.resize(bytes);
}

void TestTvnhelp::hugePageRefused()
{
    QTemporaryDir book;
    QVERIFY(WriteFile(book.filePath(QStringLiteral("Contents.html")),
                      Page("Содержание", "<p><a href=\"Huge.html\">Огромная</a></p>")));
    QVERIFY(WriteFile(book.filePath(QStringLiteral("Small.html")), Page("Малая", "<p>Шаг сетки</p>")));
    // One byte over the limit; the page is refused before its content is read, so the zeros never
    // matter.
    QVERIFY(SparseFile(book.filePath(QStringLiteral("Huge.html")), THelpBrowser::MaxResourceBytes + 1));

    THelpViewerForm form;
    form.SetFolder(book.path());
    form.ShowPage(QStringLiteral("Small"));
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.ShowPage(QStringLiteral("Huge"));
    const QString shown = form.Browser()->toPlainText();
    QVERIFY2(shown.contains(QString::fromUtf8("Страница слишком велика")), qPrintable(shown));
    // The refusal states the limit, and the title falls back to the bare "Справка".
    QVERIFY2(shown.contains(QString::fromUtf8("не более 2 МБ")), qPrintable(shown));
    QCOMPARE(form.windowTitle(), QString::fromUtf8("Справка"));

    // A page at the limit is still shown.
    QByteArray limit = Page("Граница", "<p>Последний байт</p>");
    // Pads the page with spaces to exactly MaxResourceBytes, showing that the limit itself is
    // allowed.
    limit += QByteArray(THelpBrowser::MaxResourceBytes - limit.size(), ' ');
    QVERIFY(WriteFile(book.filePath(QStringLiteral("Limit.html")), limit));
    form.ShowPage(QStringLiteral("Limit"));
    QCOMPARE(form.windowTitle(), QString::fromUtf8("Справка — Граница"));

    // Search reads no page over the limit either, and still finds the others.
    form.Search(QString::fromUtf8("сетки"));
    // Only the small page matches; the over-sized page is skipped, and the limit page does not
    // contain the word.
    QCOMPARE(Captions(form.Results()), QStringList{QString::fromUtf8("Малая")});
}

// Prints the shown page to a PDF through the print dialog, then reads the PDF back to check its
// text, page headers and page numbers.
void TestTvnhelp::printThePageShown()
{
    QTemporaryDir book;
    QVERIFY(WriteFile(book.filePath(QStringLiteral("Contents.html")), Page("Contents", "<p>Table of contents</p>")));
    // Long enough for three sheets; the title is nowhere in the text.
    QByteArray lines = "<p>Grid step in millimetres</p>";
    // 121 paragraphs, enough for more than one sheet, which the check below requires.
    for (int i = 1; i <= 120; ++i)
        lines += "<p>Line " + QByteArray::number(i) + "</p>";
    QVERIFY(WriteFile(book.filePath(QStringLiteral("Grid.html")), Page("Шаг сетки", lines.constData())));
    THelpViewerForm form;
    form.SetFolder(book.path());
    form.ShowPage(QStringLiteral("Grid"));
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QString pdf = book.filePath(QStringLiteral("page.pdf"));

    // Ctrl+P opens the print dialog. Whatever printers the system has, the
    // file entry is chosen with the keyboard and the path typed in; the
    // dialog is accepted only when that took, so no page reaches a queue.
    QString dialogTitle;
    QString chosen;
    // The print dialog runs modally while the Ctrl+P press is handled, so this timer is what fills
    // in the dialog. It is set up first, to fire once the dialog is open.
    QTimer::singleShot(200, &form, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialogTitle = dialog->windowTitle();
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        if (!printers || !file || !buttons) {
            dialog->reject();
            return;
        }
        printers->setFocus();
        // End picks the last entry of the printer list, the file entry expected below.
        QTest::keyClick(printers, Qt::Key_End);
        chosen = printers->currentText();
        file->setFocus();
        file->selectAll();
        QTest::keyClicks(file, pdf);
        // The dialog is cancelled unless the last entry really is selected, the file field is
        // enabled and the path was typed in exactly, so nothing is sent to a real printer.
        if (printers->currentIndex() != printers->count() - 1 || !file->isEnabled() || file->text() != pdf) {
            dialog->reject();
            return;
        }
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QTest::keySequence(&form, QKeySequence::Print);
    QCOMPARE(dialogTitle, QString::fromUtf8("Печать страницы справки"));
    QCOMPARE(chosen, QStringLiteral("Print to File (PDF)"));
    QCOMPARE(form.Printer()->outputFormat(), QPrinter::PdfFormat);
    QTRY_VERIFY(QFileInfo(pdf).size() > 0);

    QProcess text;
    // pdftotext writes the text to standard output when given "-", with a form feed between pages.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(10000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(printed.contains(QStringLiteral("Grid step in millimetres")), qPrintable(printed));
    QVERIFY(printed.contains(QStringLiteral("Line 120")));
    QVERIFY(!printed.contains(QStringLiteral("Table of contents")));
    // Every sheet opens with the page's title and ends with its number.
    QStringList sheets = printed.split(QLatin1Char('\f'));
    if (sheets.last().trimmed().isEmpty())
        sheets.removeLast();
    QVERIFY2(sheets.size() >= 2, qPrintable(printed));
    for (int i = 0; i < sheets.size(); ++i) {
        const QStringList sheetLines = sheets[i].trimmed().split(QLatin1Char('\n'));
        QCOMPARE(sheetLines.first().trimmed(), QString::fromUtf8("Шаг сетки"));
        // Each sheet ends with "Страница i из n", where n is the number of sheets, for example
        // "Страница 2 из 3".
        QCOMPARE(sheetLines.last().trimmed(), QString::fromUtf8("Страница %1 из %2").arg(i + 1).arg(sheets.size()));
    }
}

// Waits until the viewer of Identifier answers; its window handle, 0 if never.
static quint64 WaitForViewer(const QString &identifier)
{
    // Up to 100 attempts with a 100 ms pause after each failure, which covers the time a new
    // viewer process takes to start listening.
    QLocalSocket socket;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (const quint64 window = HelpGreeting(socket, identifier, 1000))
            return window;
        // Aborted so the next attempt starts on a fresh connection.
        socket.abort();
        QTest::qWait(100);
    }
    return 0;
}

// When the identifier is a file path, the viewer leaves that file untouched and puts its socket in
// the runtime folder, not next to the file.
void TestTvnhelp::realViewerKeepsTheFileItsIdentifierNames()
{
    // "Tvnhelp ~/page.html", or an Id.dat whose first line is a path.
    QTemporaryDir home;
    const QString page = home.filePath(QStringLiteral("page.html"));
    QVERIFY(WriteFile(page, Page("Моя страница", "<p>не трогать</p>")));
    TViewerProcess viewer(page);
    QVERIFY(WaitForViewer(page) != 0);

    QVERIFY(QFileInfo(page).isFile());
    QFile kept(page);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The file is compared byte for byte with what was written, so any change made by the viewer
    // would show.
    QCOMPARE(kept.readAll(), Page("Моя страница", "<p>не трогать</p>"));
    QVERIFY(QFileInfo(THelpSocket::Path(page)).exists());
    QCOMPARE(QFileInfo(THelpSocket::Path(page)).absolutePath(), FRuntime.Path());
}

// Four viewers started at once on one identifier: all but one end, and the one left goes on
// serving.
void TestTvnhelp::realViewersStartedTogether()
{
    const QString id = QStringLiteral("tvnhelp-test-") + QUuid::createUuid().toString(QUuid::Id128);
    std::vector<std::unique_ptr<TViewerProcess>> viewers;
    for (int i = 0; i < 4; ++i)
        viewers.push_back(std::make_unique<TViewerProcess>(id));
    QVERIFY(WaitForViewer(id) != 0);
    const auto running = [&] {
        return std::count_if(viewers.begin(), viewers.end(),
                             [](const auto &v) { return v->Process().state() != QProcess::NotRunning; });
    };
    // Exactly one process is still running within 20 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(running(), 1, 20000);
    for (const auto &v : viewers) {
        if (v->Process().state() == QProcess::NotRunning) {
            // Each viewer that ended exited normally with code 0, having found the identifier
            // already served rather than failing.
            QCOMPARE(v->Process().exitStatus(), QProcess::NormalExit);
            QCOMPARE(v->Process().exitCode(), 0);
        }
    }
    // The one left still serves, and nothing else took its place meanwhile.
    QTest::qWait(500);
    // After a further half second still only one is running, so none of the others took over.
    QCOMPARE(running(), 1);
    QVERIFY(SendToViewer(id, HelpMessage(48, 50, QStringLiteral("Kardolan"))));
}

void TestTvnhelp::realViewerUnderAFloodOfIdleClients()
{
    // Clients that connect and never speak, more than the viewer may have
    // descriptors: it keeps answering, and a second start stays out.
    const QString id = QStringLiteral("tvnhelp-test-") + QUuid::createUuid().toString(QUuid::Id128);
    // The viewer's open-file limit is lowered to 128 once its process exists, and twice that many
    // silent clients then connect to it.
    constexpr rlim_t Descriptors = 128;
    TViewerProcess viewer(id);
    viewer.Process().waitForStarted();
    const rlimit limit{Descriptors, Descriptors};
    // prlimit needs the process id, which only exists once the process has started.
    QCOMPARE(::prlimit(pid_t(viewer.Process().processId()), RLIMIT_NOFILE, &limit, nullptr), 0);
    const quint64 window = WaitForViewer(id);
    QVERIFY(window != 0);

    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (rlim_t i = 0; i < 2 * Descriptors; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(THelpSocket::Path(id));
        QVERIFY(idle.back()->waitForConnected(5000));
    }
    QLocalSocket fresh;
    // A fresh client still gets its greeting with the same window handle, so the viewer keeps
    // answering with all the idle clients connected.
    QCOMPARE(HelpGreeting(fresh, id), window);
    fresh.abort();
    // The viewer has kept its open descriptors under the limit despite 256 connection attempts.
    QVERIFY2(OpenDescriptors(viewer.Process().processId()) < int(Descriptors),
             qPrintable(QString::number(OpenDescriptors(viewer.Process().processId()))));

    TViewerProcess second(id);
    // A second viewer on the same identifier ends on its own with code 0, instead of starting a
    // second server.
    QVERIFY(second.Process().waitForFinished(15000));
    QCOMPARE(second.Process().exitCode(), 0);

    // Silent connections are closed by the viewer on its own.
    const auto open = [&] {
        return std::count_if(idle.begin(), idle.end(),
                             [](const auto &s) { return s->state() != QLocalSocket::UnconnectedState; });
    };
    // Waits up to three idle timeouts for every silent client to be closed by the viewer, which
    // must still be running afterwards.
    QTRY_COMPARE_WITH_TIMEOUT(open(), 0, 3 * THelpServer::IdleTimeoutMs);
    QCOMPARE(viewer.Process().state(), QProcess::Running);
}

void TestTvnhelp::realViewerGivenAHugePage()
{
    QTemporaryDir book;
    QVERIFY(WriteFile(book.filePath(QStringLiteral("Contents.html")), Page("Содержание", "<p>разделы</p>")));
    // 98 MiB; the check below allows growth of less than a quarter of that, 98×1024×1024/1024/4 =
    // 25088 kilobytes.
    const qint64 hugeBytes = 98LL * 1024 * 1024;
    QVERIFY(SparseFile(book.filePath(QStringLiteral("Huge.html")), hugeBytes));
    const QString id = QStringLiteral("tvnhelp-test-") + QUuid::createUuid().toString(QUuid::Id128);
    TViewerProcess viewer(id);
    QVERIFY(WaitForViewer(id) != 0);

    // Each message is acknowledged once the viewer has handled it.
    QVERIFY(SendToViewer(id, HelpMessage(16, 260, book.path())));
    // The contents page is shown before the first measurement, so its own memory is not counted as
    // growth.
    QVERIFY(SendToViewer(id, HelpMessage(32, 128, QString())));
    const qint64 before = ResidentKilobytes(viewer.Process().processId());
    QVERIFY(SendToViewer(id, HelpMessage(32, 128, QStringLiteral("Huge"))));
    // A further message after the huge page shows that the viewer still answers.
    QVERIFY(SendToViewer(id, HelpMessage(48, 50, QStringLiteral("Kardolan"))));
    // Far less than the page: it was never read.
    const qint64 grown = ResidentKilobytes(viewer.Process().processId()) - before;
    // The growth is far less than the page's size, showing that the page was never read into
    // memory.
    QVERIFY2(before > 0 && grown < hugeBytes / 1024 / 4, qPrintable(QString::number(grown)));
}

void TestTvnhelp::realViewerSpeaksItsLanguage_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("title"); // of the window before it has a book

    // With no option, and with a language the viewer does not know, the title is the Russian
    // "Справка".
    QTest::newRow("no language") << QStringList() << u"Справка"_s;
    QTest::newRow("--lang en") << QStringList{u"--lang"_s, u"en"_s} << u"Help"_s;
    QTest::newRow("--lang=en") << QStringList{u"--lang=en"_s} << u"Help"_s;
    QTest::newRow("--lang ru") << QStringList{u"--lang"_s, u"ru"_s} << u"Справка"_s;
    QTest::newRow("unknown language") << QStringList{u"--lang"_s, u"xx"_s} << u"Справка"_s;
}

// The language options are the viewer's, not part of the identifier it serves.
void TestTvnhelp::realViewerSpeaksItsLanguage()
{
    QFETCH(QStringList, options);
    QFETCH(QString, title);
    const QString id = u"tvnhelp-test-"_s + QUuid::createUuid().toString(QUuid::Id128);
    // Options are passed apart from the identifier, so WaitForViewer must still find the viewer
    // under the plain id.
    TViewerProcess viewer(id, QProcessEnvironment::systemEnvironment(), options);
    const quint64 window = WaitForViewer(id);
    QVERIFY(window != 0);
    // Read through the window handle in the greeting, retried until it matches, because the window
    // may not have its title yet.
    QTRY_COMPARE(WindowTitle(window), title);
}

// QTEST_MAIN supplies main and runs every private slot; the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TestTvnhelp)
#include "tst_tvnhelp.moc"
