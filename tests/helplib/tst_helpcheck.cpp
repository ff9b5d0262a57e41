/*
 * Runs the helpcheck tool as a separate process against a small book that each test builds in a
 * temporary folder, and judges the run by its exit code and standard error. check_data describes
 * one change per row: which file of the book is touched, the text that is appended to it or
 * replaces it, whether window.png from outside the book's folder is passed as an extra argument,
 * and the single problem expected. check rebuilds the same sound book for every row before
 * applying that row's change, so rows never affect each other. pageMadeByTheBuild passes a page
 * that lives outside the book's folder and checks that its links are judged like any other page's.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// With append the bytes go after whatever the file already holds; otherwise WriteOnly empties the
// file first. The result is false when the file cannot be opened or fewer bytes than given were
// written.
bool WriteFile(const QString &path, const QByteArray &bytes, bool append = false)
{
    QFile file(path);
    return file.open(append ? QIODevice::Append : QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// The book check run as the build runs it, on a small book changed one way
// at a time.
class TestHelpCheck : public QObject
{
    Q_OBJECT

private slots:
    void check_data();
    void check();
    void pageMadeByTheBuild();
};

void TestHelpCheck::check_data()
{
    QTest::addColumn<QString>("file");     // of the book, changed
    QTest::addColumn<QByteArray>("text");  // added to the file's end, or its whole text
    // True writes text as the file's whole content, false appends it. Rows that add a new page or
    // rewrite Contents.html use true.
    QTest::addColumn<bool>("whole");
    QTest::addColumn<bool>("joinPicture"); // window.png from elsewhere joins the book
    QTest::addColumn<QString>("problem");  // empty when the book is sound

    const QString main = QStringLiteral("Main.html");
    const QString contents = QStringLiteral("Contents.html");
    // An empty text leaves the book as check writes it, so this row proves the base book itself
    // raises no problem.
    QTest::newRow("sound book") << main << QByteArray() << false << false << QString();
    QTest::newRow("link to a page the book lacks")
        << main << QByteArray("<p><a href=\"Gone.html\">x</a></p>\n") << false << false
        << QStringLiteral("Main.html:6: link \"Gone.html\": no such page in the book");
    QTest::newRow("missing picture") << main << QByteArray("<p>\n<img src='lost.png'></p>\n") << false << false
                                     << QStringLiteral("Main.html:7: picture \"lost.png\": no such picture in the book");
    QTest::newRow("place the page lacks")
        << main << QByteArray("<a href=\"Main.html#nowhere\">x</a>\n") << false << false
        << QStringLiteral("Main.html:6: link \"Main.html#nowhere\": Main.html has no place \"nowhere\"");
    // The expected text carries no file and line prefix here, but check still requires the book's
    // path to appear somewhere in the tool's output.
    QTest::newRow("link out of the book") << main << QByteArray("<a href=\"../Main.html\">x</a>\n") << false << false
                                          << QStringLiteral("link \"../Main.html\" leaves the book's folder");
    // A link inside an HTML comment must be ignored even though it names a missing page.
    QTest::newRow("commented out link") << main << QByteArray("<!-- <a href=\"Gone.html\">x</a> -->\n") << false
                                        << false << QString();
    // This row and the next append the same img tag and differ only in joinPicture: passing
    // window.png as an argument lets the book use it, and leaving it out is an error.
    QTest::newRow("picture joining from elsewhere") << main << QByteArray("<img src=\"window.png\">\n") << false
                                                    << true << QString();
    QTest::newRow("that picture not joined") << main << QByteArray("<img src=\"window.png\">\n") << false << false
                                             << QStringLiteral("picture \"window.png\": no such picture in the book");
    QTest::newRow("index names a page the book lacks")
        << QStringLiteral("Indexes.txt") << QByteArray("Gone = Gone.html\n") << false << false
        << QStringLiteral("Indexes.txt:3: page \"Gone.html\": no such page in the book");
    QTest::newRow("index names a place the page lacks")
        << QStringLiteral("Indexes.txt") << QByteArray("Grid = Main#size\n") << false << false
        << QStringLiteral("Indexes.txt:3: page \"Main#size\": Main.html has no place \"size\"");
    // Main.html carries id="grid", so this place exists and the entry is sound.
    QTest::newRow("index names a place of a page") << QStringLiteral("Indexes.txt") << QByteArray("Grid = Main#grid\n")
                                                   << false << false << QString();
    // Rewrites the contents so that "Раздел" has only a nested list and no link of its own.
    QTest::newRow("contents entry with no page")
        << contents << QByteArray("<html><body><h1>Содержание</h1><ul><li><a href=\"Main.html\">Окно</a></li>"
                                  "<li>Раздел<ul><li><a href=\"Main.html#grid\">Сетка</a></li></ul></li></ul>")
        << true << false << QString::fromUtf8("contents: entry \"Раздел\" links to no page");
    QTest::newRow("contents entry naming a missing page")
        << contents
        << QByteArray("<html><body><h1>Содержание</h1>\n<ul><li><a href=\"Grid.html\">Сетка</a></li>"
                      "<li><a href=\"Main.html\">Окно</a></li></ul>")
        << true << false << QStringLiteral("Contents.html:2: link \"Grid.html\": no such page in the book");
    // A new page written whole that the contents never list.
    QTest::newRow("page the contents lack")
        << QStringLiteral("Other.html") << QByteArray("<html><body><h1>Другое</h1></body></html>\n") << true << false
        << QStringLiteral("contents: page \"Other.html\" is not in the list");
    // The only list comes before the heading, so nothing follows the heading that could serve as
    // the list of pages.
    QTest::newRow("contents without its list")
        << contents << QByteArray("<html><body><ul><li>before</li></ul><h1>Содержание</h1><p>Разделы</p>") << true
        << false << QStringLiteral("contents: no list of pages after the heading");
}

void TestHelpCheck::check()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(bool, whole);
    QFETCH(bool, joinPicture);
    QFETCH(QString, problem);

    // The book is a subfolder of root so that window.png can sit next to it, outside the book's
    // folder.
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("book")));
    const QDir book(root.filePath(QStringLiteral("book")));
    // Besides the two pages, the contents link to an https address; the sound row shows such
    // outside links are not reported.
    QVERIFY(WriteFile(book.filePath(QStringLiteral("Contents.html")),
                      "<html lang=\"ru\"><head><title>Содержание</title></head><body>\n"
                      "<p class=\"nav\"><a href=\"Contents.html\">Содержание</a></p><h1>Содержание</h1>\n"
                      "<ul><li><a href=\"Main.html\">Окно</a><ul><li><a href=\"Main.html#grid\">Сетка</a></li></ul></li>\n"
                      "<li><a href=\"https://example.org/\">Сайт</a></li></ul></body></html>\n"));
    // Five lines in all, with a same-page link in single quotes and a mailto link, neither of
    // which may be reported.
    QVERIFY(WriteFile(book.filePath(QStringLiteral("Main.html")),
                      "<html lang=\"ru\"><head><title>Окно</title></head><body>\n"
                      "<p class=\"nav\"><a href=\"Contents.html\">Содержание</a></p>\n"
                      "<h1>Окно</h1><p><img src=\"shot.png\" alt=\"Окно\"></p>\n"
                      "<h2 id=\"grid\">Сетка</h2><p><a href='#grid'>здесь</a>, <a href=\"mailto:a@b.c\">почта</a></p>\n"
                      "</body></html>\n"));
    QVERIFY(WriteFile(book.filePath(QStringLiteral("shot.png")), "png"));
    QVERIFY(WriteFile(book.filePath(QStringLiteral("Indexes.txt")), "# keys\nMainForm = Main.html\n"));
    QVERIFY(WriteFile(root.filePath(QStringLiteral("window.png")), "png"));
    // Rows with empty text change nothing.
    if (!text.isEmpty())
        QVERIFY(WriteFile(book.filePath(file), text, !whole));

    QProcess check;
    QStringList arguments{book.path()};
    // The picture is passed as a second argument only when the row asks it to join the book.
    if (joinPicture)
        arguments << root.filePath(QStringLiteral("window.png"));
    check.start(QStringLiteral(KARDOLAN_TOOLS_DIR "/helpcheck"), arguments);
    QVERIFY(check.waitForFinished(30000));
    const QString said = QString::fromUtf8(check.readAllStandardError());
    // A sound book must end with exit code 0 and no line carrying the tool's "helpcheck: " prefix.
    if (problem.isEmpty()) {
        QVERIFY2(check.exitCode() == 0, qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("helpcheck: ")), qPrintable(said));
        return;
    }
    QCOMPARE(check.exitCode(), 1);
    // Where the problem is, and what it is: the file (and line) and the link.
    QVERIFY2(said.contains(book.path() + QLatin1Char('/')), qPrintable(said));
    QVERIFY2(said.contains(problem), qPrintable(said));
    // Exactly one report, so each row's change is the only thing wrong with the book.
    QCOMPARE(said.count(QStringLiteral("helpcheck: ")), 1);
}

// A page the build writes (the shortcut table) joins the book from outside
// its folder: the index and the contents may name it, and its own links are
// checked like those of any page.
void TestHelpCheck::pageMadeByTheBuild()
{
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("book")));
    const QDir book(root.filePath(QStringLiteral("book")));
    QVERIFY(WriteFile(book.filePath(QStringLiteral("Contents.html")),
                      "<html><body><h1>Содержание</h1><ul><li><a href=\"Keys.html#table\">Клавиши</a></li></ul>"
                      "</body></html>\n"));
    QVERIFY(WriteFile(book.filePath(QStringLiteral("Indexes.txt")), "Клавиши = Keys.html\n"));
    const QString made = root.filePath(QStringLiteral("Keys.html"));
    // The lambda returns the exit code, a space, then standard error, so "0 " means success with
    // nothing printed. Failures to write or to finish come back as words that can never match.
    const auto run = [&](const QByteArray &Page) {
        if (!WriteFile(made, Page))
            return QStringLiteral("not written");
        QProcess check;
        check.start(QStringLiteral(KARDOLAN_TOOLS_DIR "/helpcheck"), {book.path(), made});
        if (!check.waitForFinished(30000))
            return QStringLiteral("did not finish");
        return QString::number(check.exitCode()) + QLatin1Char(' ') + QString::fromUtf8(check.readAllStandardError());
    };
    // Keys.html links to Contents.html, which lives in the book's folder, not next to Keys.html,
    // and has the "table" place that the contents link names.
    QCOMPARE(run("<html><body><h1>Клавиши</h1><table id=\"table\"></table><a href=\"Contents.html\">x</a></body>\n"),
             QStringLiteral("0 "));
    // The whole page is one line, so the broken link is reported at Keys.html:1.
    const QString broken = run("<html><body><h1>Клавиши</h1><table id=\"table\"></table><a href=\"Gone.html\">x</a>\n");
    QVERIFY2(broken.startsWith(QStringLiteral("1 ")), qPrintable(broken));
    QVERIFY2(broken.contains(QStringLiteral("Keys.html:1: link \"Gone.html\": no such page in the book")),
             qPrintable(broken));
}

QTEST_MAIN(TestHelpCheck)
#include "tst_helpcheck.moc"
