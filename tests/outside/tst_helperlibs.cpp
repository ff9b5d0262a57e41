/*
 * Tests exported functions of the helper libraries with data-driven Qt tests: two key filters that
 * pass or zero a typed character, the GUID maker, the first-instance check and the message pump.
 * For the first-instance check, TViewerThread listens on a socket path on its own thread and sends
 * a handle. The test then checks whether laIsFirstInstance reports it and returns that handle
 * through its out parameter.
 */
#include "THelpSocket.h"
#include "tvnlibaw.h"
#include "tvnlibbw.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QSemaphore>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <QtEndian>

#include <array>

// A stand-in help viewer: listens on a socket path on its own thread and,
// when asked to, greets every connection with its window handle.
class TViewerThread : public QThread
{
public:
    TViewerThread(const QString &path, bool greet, quint64 handle)
        : FPath(path), FGreet(greet), FHandle(handle)
    {
    }

    // Blocks up to five seconds until run is listening. If listen fails, run never releases, so
    // this returns false.
    bool WaitListening() { return FListening.tryAcquire(1, 5000); }

protected:
    void run() override
    {
        // The server is created on this thread, so its newConnection signal is handled by the
        // thread's own event loop in exec until quit.
        QLocalServer server;
        if (!server.listen(FPath))
            return;
        // The connection is never closed here; the socket is a child of the server and goes with
        // it.
        QObject::connect(&server, &QLocalServer::newConnection, &server, [&] {
            QLocalSocket *socket = server.nextPendingConnection();
            if (FGreet) {
                // Eight bytes, little-endian whatever the host order: 0x5A17C0DE goes out as DE C0
                // 17 5A 00 00 00 00.
                const quint64 le = qToLittleEndian(FHandle);
                socket->write(reinterpret_cast<const char *>(&le), sizeof le);
                socket->flush();
            }
        });
        // Released only after listen succeeded and the handler is connected, so a client started
        // after WaitListening finds a working server.
        FListening.release();
        exec();
    }

private:
    QString FPath;
    bool FGreet;
    quint64 FHandle;
    QSemaphore FListening;
};

class TestHelperLibs : public QObject
{
    Q_OBJECT

private slots:
    void integerKeyFilter_data();
    void integerKeyFilter();
    void tableKeyFilter_data();
    void tableKeyFilter();
    void guidIsFreshAndFitsFileNames();
    void firstInstance_data();
    void firstInstance();
    void processMessagesHandlesPendingEvents();
};

void TestHelperLibs::integerKeyFilter_data()
{
    // Digits, backspace (8) and 0x16 pass unchanged. Anything else, including tab, minus and
    // Cyrillic letters, is replaced with 0.
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("expected");
    QTest::newRow("digit 0") << int('0') << int('0');
    QTest::newRow("digit 9") << int('9') << int('9');
    QTest::newRow("backspace") << 8 << 8;
    QTest::newRow("paste") << 0x16 << 0x16;
    QTest::newRow("letter") << int('a') << 0;
    QTest::newRow("minus") << int('-') << 0;
    QTest::newRow("space") << int(' ') << 0;
    QTest::newRow("cyrillic") << 0x0434 << 0;
    QTest::newRow("tab") << 9 << 0;
}

void TestHelperLibs::integerKeyFilter()
{
    QFETCH(int, typed);
    QFETCH(int, expected);
    // 0xBEEF is a value no row expects, so a filter that writes nothing fails the comparison.
    uint16_t slot = 0xBEEF;
    lbReplaceIntegerChar(typed, &slot);
    QCOMPARE(int(slot), expected);
}

void TestHelperLibs::tableKeyFilter_data()
{
    // This filter keeps letters of any script, digits, space and backspace, and zeroes control
    // keys such as escape and tab.
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("expected");
    QTest::newRow("letter") << int('a') << int('a');
    QTest::newRow("cyrillic") << 0x0434 << 0x0434;
    QTest::newRow("digit") << int('7') << int('7');
    QTest::newRow("space") << int(' ') << int(' ');
    QTest::newRow("backspace") << 8 << 8;
    QTest::newRow("escape") << 0x1B << 0;
    QTest::newRow("tab") << 9 << 0;
}

void TestHelperLibs::tableKeyFilter()
{
    QFETCH(int, typed);
    QFETCH(int, expected);
    uint16_t slot = 0xBEEF;
    lbReplaceChar(typed, &slot);
    QCOMPARE(int(slot), expected);
}

void TestHelperLibs::guidIsFreshAndFitsFileNames()
{
    QSet<QString> seen;
    // Two hundred calls must give distinct ids. Filling the buffer with '#' makes a missing
    // terminator show up as no zero within its 102 units. Each id must hold 1 to 100 units of
    // letters, digits or dashes.
    for (int i = 0; i < 200; ++i) {
        std::array<char16_t, 102> buffer;
        buffer.fill(u'#');
        QVERIFY(lbCreateGUID(buffer.data()));
        const auto end = std::find(buffer.begin(), buffer.end(), u'\0');
        QVERIFY(end != buffer.end());
        const QString id = QString::fromUtf16(buffer.data(), end - buffer.begin());
        QVERIFY(!id.isEmpty() && id.size() <= 100);
        for (QChar c : id)
            QVERIFY2(c.isLetterOrNumber() || c == QLatin1Char('-'), qPrintable(id));
        QVERIFY2(!seen.contains(id), qPrintable(id));
        seen.insert(id);
    }
}

void TestHelperLibs::firstInstance_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("greets");
    QTest::addColumn<bool>("atNamedPath"); // listening where the identifier, read as a path, points
    QTest::addColumn<bool>("found");
    // A greeting viewer is found and its handle returned. No listener, or one that stays silent,
    // means not found. A listener at the raw identifier path, instead of THelpSocket::Path(id), is
    // not found either.
    QTest::newRow("viewer running") << true << true << false << true;
    QTest::newRow("no viewer") << false << false << false << false;
    QTest::newRow("listener that never answers") << true << false << false << false;
    QTest::newRow("socket the identifier names") << true << true << true << false;
}

void TestHelperLibs::firstInstance()
{
    QFETCH(bool, running);
    QFETCH(bool, greets);
    QFETCH(bool, atNamedPath);
    QFETCH(bool, found);
    QTemporaryDir folder;
    // A fresh UUID keeps each run's socket name unique. The named-path row uses a real file path
    // inside the temporary folder.
    const QString id = atNamedPath ? folder.filePath(QStringLiteral("help.sock"))
                                   : QStringLiteral("kardolan-test-") + QUuid::createUuid().toString(QUuid::Id128);
    const quint64 handle = 0x5A17C0DE;
    TViewerThread viewer(atNamedPath ? id : THelpSocket::Path(id), greets, handle);
    if (running) {
        viewer.start();
        QVERIFY(viewer.WaitListening());
    }
    // 7 is a sentinel: when nothing is found, window must still hold it.
    uintptr_t window = 7;
    const uint16_t result = laIsFirstInstance(reinterpret_cast<const char16_t *>(id.utf16()), &window);
    QCOMPARE(result != 0, found);
    QCOMPARE(window, found ? uintptr_t(handle) : uintptr_t(7));
    if (running) {
        // quit ends exec in run, and wait joins the thread before viewer is destroyed.
        viewer.quit();
        viewer.wait();
    }
}

void TestHelperLibs::processMessagesHandlesPendingEvents()
{
    bool handled = false;
    // Queued, so the lambda runs only when events are processed; laProcessMessages must deliver
    // it.
    QMetaObject::invokeMethod(this, [&] { handled = true; }, Qt::QueuedConnection);
    QVERIFY(!handled);
    laProcessMessages();
    QVERIFY(handled);
}

QTEST_GUILESS_MAIN(TestHelperLibs)
#include "tst_helperlibs.moc"
