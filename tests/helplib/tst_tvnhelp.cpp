#include "THelpServer.h"
#include "THelpViewerForm.h"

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
#include <QDialog>
#include <QFileInfo>
#include <QTest>
#include <QTextBrowser>
#include <QUuid>
#include <QtEndian>

namespace {

QByteArray Utf16(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

QByteArray Message(qint32 kind, qint32 count, const QByteArray &bytes)
{
    QByteArray message(8, '\0');
    qToLittleEndian(kind, message.data());
    qToLittleEndian(count, message.data() + 4);
    return message + bytes;
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray Page(const char *title, const char *body)
{
    return QByteArray("<html><head><meta charset=\"utf-8\"><title>") + title + "</title></head><body>" + body +
           "</body></html>";
}

QStringList Captions(const QListWidget *list)
{
    QStringList captions;
    for (int i = 0; i < list->count(); ++i)
        captions << list->item(i)->text().trimmed();
    return captions;
}

} // namespace

class TestTvnhelp : public QObject
{
    Q_OBJECT

private slots:
    void decodeText_data();
    void decodeText();
    void serverMessages_data();
    void serverMessages();
    void pagesContentsAndHistory();
    void searchInTheBook();
    void printThePageShown();
};

void TestTvnhelp::decodeText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    const QString cyrillic = QString::fromUtf8("Справка");
    QTest::newRow("zero padded") << Utf16(cyrillic) + QByteArray(20, '\0') << cyrillic;
    QTest::newRow("bytes after the zero") << Utf16(QStringLiteral("ab")) + QByteArray(2, '\0') + Utf16(QStringLiteral("cd")) << QStringLiteral("ab");
    QTest::newRow("no zero at all") << Utf16(QStringLiteral("abc")) << QStringLiteral("abc");
    const QString clef = QStringLiteral("x") + QString::fromUcs4(U"\U0001D11E");
    QTest::newRow("pair cut by the count") << Utf16(clef).left(4) << QStringLiteral("x");
    QTest::newRow("whole pair kept") << Utf16(clef) << clef;
    QTest::newRow("odd byte count") << Utf16(QStringLiteral("ab")) + QByteArray(1, 'z') << QStringLiteral("ab");
}

void TestTvnhelp::decodeText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(THelpServer::DecodeText(bytes), text);
}

void TestTvnhelp::serverMessages_data()
{
    QTest::addColumn<QList<QByteArray>>("writes"); // written one after another
    QTest::addColumn<QStringList>("handled");
    QTest::addColumn<int>("acknowledged");
    QTest::addColumn<bool>("dropped"); // the viewer ends the connection

    const QByteArray folder = Message(16, 260, (Utf16(QStringLiteral("/book")) + QByteArray(260, '\0')).left(260));
    const QByteArray page = Message(32, 128, (Utf16(QStringLiteral("MainForm")) + QByteArray(128, '\0')).left(128));
    QTest::newRow("two in one write") << QList<QByteArray>{folder + page}
                                      << QStringList{QStringLiteral("16:/book"), QStringLiteral("32:MainForm")} << 2 << false;
    QTest::newRow("one in pieces") << QList<QByteArray>{page.left(5), page.mid(5, 60), page.mid(65)}
                                   << QStringList{QStringLiteral("32:MainForm")} << 1 << false;
    QTest::newRow("empty text") << QList<QByteArray>{Message(48, 0, {})} << QStringList{QStringLiteral("48:")} << 1 << false;
    QTest::newRow("negative count") << QList<QByteArray>{Message(32, -1, {}) + page} << QStringList{} << 0 << true;
    QTest::newRow("count beyond any message") << QList<QByteArray>{Message(32, 1 << 30, {}) + page} << QStringList{} << 0 << true;
}

void TestTvnhelp::serverMessages()
{
    QFETCH(QList<QByteArray>, writes);
    QFETCH(QStringList, handled);
    QFETCH(int, acknowledged);
    QFETCH(bool, dropped);

    const QString name = QStringLiteral("tvnhelp-test-") + QUuid::createUuid().toString(QUuid::Id128);
    THelpServer server(0xABCDEF);
    QVERIFY(server.Listen(name));
    QStringList received;
    server.OnMessage = [&](THelpServer *sender, int kind, const QString &text) {
        QCOMPARE(sender, &server);
        received << QString::number(kind) + QLatin1Char(':') + text;
    };

    QLocalSocket client;
    client.connectToServer(name);
    QTRY_COMPARE(client.bytesAvailable(), qint64(8));
    QCOMPARE(qFromLittleEndian<quint64>(client.read(8).constData()), quint64(0xABCDEF));
    for (const QByteArray &bytes : writes) {
        client.write(bytes);
        client.flush();
        QTest::qWait(20);
    }
    if (dropped) {
        QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
    } else {
        QTRY_COMPARE(client.bytesAvailable(), qint64(acknowledged));
    }
    QCOMPARE(received, handled);
}

void TestTvnhelp::pagesContentsAndHistory()
{
    QTemporaryDir book;
    QVERIFY(WriteFile(book.filePath(QStringLiteral("Contents.html")),
                      Page("Содержание книги", "<p><a href=\"Contents.html\">Содержание</a></p>"
                                               "<ul><li><a href=\"Main.html\">Главное окно</a></li>"
                                               "<li><a href=\"./Main.html\">Снова главное окно</a></li>"
                                               "<li><a href=\"Grid.html#size\">Сетка</a></li>"
                                               "<li><a href=\"https://example.org/\">Сайт</a></li></ul>")));
    QVERIFY(WriteFile(book.filePath(QStringLiteral("Main.html")), Page("Главное окно", "<p>Лента команд</p>")));
    QVERIFY(WriteFile(book.filePath(QStringLiteral("Grid.html")), Page("Сетка", "<p>Шаг сетки</p>")));

    THelpViewerForm form;
    form.SetFolder(book.path());
    form.SetTitle(QStringLiteral("Kardolan"));
    // Links inside the book, in order and once each; the outside address is not a page.
    QCOMPARE(Captions(form.Contents()),
             (QStringList{QString::fromUtf8("Содержание"), QString::fromUtf8("Главное окно"), QString::fromUtf8("Сетка")}));

    form.ShowPage(QStringLiteral("Main"));
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.Browser()->source(), QUrl::fromLocalFile(book.filePath(QStringLiteral("Main.html"))));
    QCOMPARE(form.windowTitle(), QString::fromUtf8("Kardolan — Главное окно"));

    form.ShowPage(QString());
    QCOMPARE(form.windowTitle(), QString::fromUtf8("Kardolan — Содержание книги"));
    form.ShowPage(book.filePath(QStringLiteral("Grid.html")));
    QCOMPARE(form.windowTitle(), QString::fromUtf8("Kardolan — Сетка"));

    // Back and forward with the keys of the platform.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keySequence(&form, QKeySequence::Back);
    QCOMPARE(form.windowTitle(), QString::fromUtf8("Kardolan — Содержание книги"));
    QTest::keySequence(&form, QKeySequence::Back);
    QCOMPARE(form.windowTitle(), QString::fromUtf8("Kardolan — Главное окно"));
    QTest::keySequence(&form, QKeySequence::Forward);
    QCOMPARE(form.windowTitle(), QString::fromUtf8("Kardolan — Содержание книги"));

    // A contents entry opened with the mouse.
    QListWidget *contents = form.Contents();
    const QRect entry = contents->visualItemRect(contents->item(1));
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, entry.center());
    QCOMPARE(form.windowTitle(), QString::fromUtf8("Kardolan — Главное окно"));

    form.ShowPage(QStringLiteral("NoSuchForm"));
    QVERIFY(form.Browser()->toPlainText().contains(QString::fromUtf8("В справке нет страницы «NoSuchForm».")));
    QCOMPARE(form.windowTitle(), QStringLiteral("Kardolan"));
}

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

    QTest::keySequence(&form, QKeySequence::Find);
    auto *search = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(search);
    QTest::keyClicks(search, QStringLiteral("pdf"));
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(Captions(form.Results()), QStringList{QString::fromUtf8("Печать")});

    QListWidget *results = form.Results();
    results->setCurrentRow(0);
    results->setFocus();
    QTest::keyClick(results, Qt::Key_Return);
    QCOMPARE(form.Browser()->source(), QUrl::fromLocalFile(book.filePath(QStringLiteral("A.html"))));
    QCOMPARE(form.Browser()->textCursor().selectedText(), QStringLiteral("PDF"));

    form.Search(QString::fromUtf8("нет такого"));
    QCOMPARE(Captions(form.Results()), QStringList{QString::fromUtf8("Ничего не найдено")});
}

void TestTvnhelp::printThePageShown()
{
    QTemporaryDir book;
    QVERIFY(WriteFile(book.filePath(QStringLiteral("Contents.html")), Page("Contents", "<p>Table of contents</p>")));
    QVERIFY(WriteFile(book.filePath(QStringLiteral("Grid.html")), Page("Grid", "<p>Grid step in millimetres</p>")));
    THelpViewerForm form;
    form.SetFolder(book.path());
    form.ShowPage(QStringLiteral("Grid"));
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QString pdf = book.filePath(QStringLiteral("page.pdf"));
    form.Printer()->setOutputFormat(QPrinter::PdfFormat);
    form.Printer()->setOutputFileName(pdf);

    // Ctrl+P opens the print dialog; its OK prints.
    QString dialogTitle;
    QTimer::singleShot(200, &form, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialogTitle = dialog->windowTitle();
        dialog->accept();
    });
    QTest::keySequence(&form, QKeySequence::Print);
    QCOMPARE(dialogTitle, QString::fromUtf8("Печать страницы справки"));
    QTRY_VERIFY(QFileInfo(pdf).size() > 0);

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(10000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    QVERIFY2(printed.contains(QStringLiteral("Grid step in millimetres")), qPrintable(printed));
    QVERIFY(!printed.contains(QStringLiteral("Table of contents")));
}

QTEST_MAIN(TestTvnhelp)
#include "tst_tvnhelp.moc"
