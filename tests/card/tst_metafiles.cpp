// Enhanced and Windows metafiles read as pictures: their own size, their
// drawing, and damaged files refused with a message.

#include "MetafileDrawing.h"
#include "MetafileTestSupport.h"
#include "TPicture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QtEndian>

class TestMetafiles : public QObject
{
    Q_OBJECT

private slots:
    void drawsAtOwnSize_data();
    void drawsAtOwnSize();
    void damagedIsRefused_data();
    void damagedIsRefused();
    void damagedIsRefusedInProcess_data() { damagedIsRefused_data(); }
    void damagedIsRefusedInProcess();
    void everyCutOffIsRefused_data();
    void everyCutOffIsRefused();
    void garbledBytesNeverCrash_data();
    void garbledBytesNeverCrash();
    void largeMetafilesLoadEveryTime_data();
    void largeMetafilesLoadEveryTime();
    void largeWindowsPictureLoads();
    void longReadingShowsBusyAndFinishes();
    void longReadingCanBeCancelled_data();
    void longReadingCanBeCancelled();
};

namespace {

// A refused file must leave this 3 x 2 picture as it was.
void HoldSmallPicture(TPicture &Picture)
{
    QImage Before(3, 2, QImage::Format_RGB32);
    Before.fill(Qt::black);
    Picture.SetImage(Before);
}

QByteArray WmfBody()
{
    TBytes Records;
    // Logical units are twips: 1500 x 750 of them make the picture.
    Records.U32(5).U16(0x020B).I16(0).I16(0);       // window origin (y, x)
    Records.U32(5).U16(0x020C).I16(750).I16(1500);  // window extent (y, x)
    Records.U32(7).U16(0x02FC).U16(0).U32(FillRef).U16(0); // solid brush
    Records.U32(4).U16(0x012D).U16(0);               // select it
    Records.U32(8).U16(0x02FA).U16(5).I16(0).I16(0).U32(0); // null pen
    Records.U32(4).U16(0x012D).U16(1);               // select it
    Records.U32(7).U16(0x041B).I16(450).I16(900).I16(150).I16(150); // rectangle: bottom, right, top, left
    Records.U32(3).U16(0);                           // end of file
    TBytes Header;
    const quint32 Words = quint32(18 + Records.Data.size()) / 2;
    Header.U16(1).U16(9).U16(0x0300).U32(Words).U16(2).U32(8).U16(0);
    return Header.Data + Records.Data;
}

// The plain Windows sample with its end record taken off, the lengths in the
// header made to match.
QByteArray WmfWithoutEnd()
{
    QByteArray Data = WmfBody();
    Data.chop(6);
    qToLittleEndian<quint32>(quint32(Data.size() / 2), Data.data() + 6);
    return Data;
}

struct TPlaceableBox
{
    qint16 Right = 1500;
    qint16 Bottom = 750;
    quint16 Inch = 1440;
    qint16 Left = 0;
    qint16 Top = 0;
};

QByteArray PlaceableWmf(TPlaceableBox Box = {})
{
    TBytes Header;
    Header.U32(0x9AC6CDD7).U16(0).I16(Box.Left).I16(Box.Top).I16(Box.Right).I16(Box.Bottom).U16(Box.Inch).U32(0);
    quint16 Checksum = 0;
    for (qsizetype At = 0; At < Header.Data.size(); At += 2)
        Checksum ^= qFromLittleEndian<quint16>(Header.Data.constData() + At);
    Header.U16(Checksum);
    return Header.Data + WmfBody();
}

// The bytes with a 32-bit value written over those at Offset.
QByteArray Patched(QByteArray Data, qsizetype Offset, quint32 Value)
{
    qToLittleEndian(Value, Data.data() + Offset);
    return Data;
}

bool Near(QColor A, QColor B)
{
    return qAbs(A.red() - B.red()) <= 2 && qAbs(A.green() - B.green()) <= 2 && qAbs(A.blue() - B.blue()) <= 2;
}

void AddSamples()
{
    QTest::addColumn<QByteArray>("Data");
    QTest::newRow("enhanced") << Emf();
    QTest::newRow("placeable windows") << PlaceableWmf();
    QTest::newRow("plain windows") << WmfBody();
}

} // namespace

void TestMetafiles::drawsAtOwnSize_data()
{
    QTest::addColumn<QByteArray>("Data");
    QTest::addColumn<QSize>("Size");
    // Where the rectangle lies in the picture, in its pixels.
    QTest::addColumn<QRect>("Drawn");
    QTest::newRow("enhanced") << Emf() << QSize(100, 50) << QRect(10, 10, 50, 20);
    QTest::newRow("placeable windows") << PlaceableWmf() << QSize(100, 50) << QRect(10, 10, 50, 20);
    QTest::newRow("placeable windows, box around the drawing")
        << PlaceableWmf({900, 450, 1440, 150, 150}) << QSize(50, 20) << QRect(0, 0, 50, 20);
    // A plain metafile names no size: the extent of its drawing is the
    // picture, measured as if its units were points.
    QTest::newRow("plain windows") << WmfBody() << QSize(1001, 401) << QRect(0, 0, 1001, 401);
}

void TestMetafiles::drawsAtOwnSize()
{
    QFETCH(QByteArray, Data);
    QFETCH(QSize, Size);
    QFETCH(QRect, Drawn);
    TPicture Picture;
    QString Error;
    QVERIFY2(Picture.LoadFromData(Data, &Error), qPrintable(Error));
    QCOMPARE(Picture.Kind(), TGraphicKind::Metafile);
    QCOMPARE(Picture.Size(), Size);
    const QImage &Image = Picture.Image();
    // Inside the rectangle, a pixel in from each corner and the middle.
    const QRect Inside = Drawn.adjusted(2, 2, -3, -3);
    for (const QPoint At : {Inside.topLeft(), Inside.bottomRight(), Inside.center()})
        QVERIFY2(Near(Image.pixelColor(At), Fill), qPrintable(Image.pixelColor(At).name()));
    // Outside it, the paper; smoothed edges may tint the next pixel.
    const QRect Outside = Drawn.adjusted(-3, -3, 3, 3);
    for (const QPoint At : {Outside.topLeft(), Outside.bottomRight(), QPoint(Outside.center().x(), Outside.bottom())}) {
        if (Image.rect().contains(At))
            QCOMPARE(Image.pixelColor(At), QColor(Qt::white));
    }
}

void TestMetafiles::damagedIsRefused_data()
{
    QTest::addColumn<QByteArray>("Data");
    const QByteArray Enhanced = Emf();
    QTest::newRow("enhanced cut in half") << Enhanced.left(Enhanced.size() / 2);
    QTest::newRow("enhanced header only") << Enhanced.left(88);
    QTest::newRow("enhanced file length beyond the bytes") << Patched(Enhanced, 48, quint32(Enhanced.size()) + 4);
    QTest::newRow("enhanced header longer than the file") << Patched(Enhanced, 4, 0x7FFFFFF0);
    QTest::newRow("enhanced record of zero length") << Patched(Enhanced, 88 + 4, 0);
    QTest::newRow("enhanced record past the end") << Patched(Enhanced, 88 + 4, 0x7FFFFFF0);
    QTest::newRow("enhanced frame of absurd size") << Emf({0x7FFFFFFF, 0x7FFFFFFF});
    QTest::newRow("enhanced frame huge and bounds empty") << Patched(Emf({0x7FFFFFFF, 1000}), 16, 0);
    QTest::newRow("enhanced description past the data") << Patched(Patched(Enhanced, 60, 8), 64, quint32(Enhanced.size()));
    QTest::newRow("enhanced description before the header's end") << Patched(Patched(Enhanced, 60, 8), 64, 4);
    QTest::newRow("enhanced empty description at the file's end") << Patched(Enhanced, 64, quint32(Enhanced.size()));
    QTest::newRow("enhanced empty description past the header") << Patched(Enhanced, 64, 88);
    // Readers walk the records until the end record, past the bytes if it
    // is missing.
    QTest::newRow("enhanced without its end record")
        << Patched(Enhanced, 48, quint32(Enhanced.size() - 20)).left(Enhanced.size() - 20);
    QTest::newRow("enhanced end record made a comment") << Patched(Enhanced, Enhanced.size() - 20, 70);
    QTest::newRow("enhanced frame and bounds inverted") << Patched(Emf({-100, -100}), 16, quint32(-10));

    const QByteArray Placeable = PlaceableWmf();
    QTest::newRow("windows cut in half") << Placeable.left(Placeable.size() / 2);
    QTest::newRow("windows header only") << Placeable.left(22 + 18);
    QTest::newRow("windows length beyond the bytes") << Patched(Placeable, 22 + 6, 0x7FFFFFF0);
    QTest::newRow("windows record of zero length") << Patched(Placeable, 22 + 18, 0);
    QTest::newRow("windows record past the end") << Patched(Placeable, 22 + 18, 0x7FFFFFF0);
    QTest::newRow("windows largest record beyond the file") << Patched(Placeable, 22 + 12, 0x7FFFFFFF);
    QTest::newRow("windows largest record smaller than a record") << Patched(Placeable, 22 + 12, 3);
    QTest::newRow("windows box of absurd size") << PlaceableWmf({32767, 32767, 1});
    QTest::newRow("windows box without units") << PlaceableWmf({1500, 750, 0});
    QTest::newRow("windows empty box") << PlaceableWmf({0, 0, 1440});
    QTest::newRow("windows without its end record") << WmfWithoutEnd();
    QTest::newRow("plain windows cut in half") << WmfBody().left(WmfBody().size() / 2);
}

void TestMetafiles::damagedIsRefused()
{
    QFETCH(QByteArray, Data);
    TPicture Picture;
    HoldSmallPicture(Picture);
    QString Error;
    QVERIFY(!Picture.LoadFromData(Data, &Error));
    QVERIFY(!Error.isEmpty());
    // A refused file leaves the picture as it was.
    QCOMPARE(Picture.Size(), QSize(3, 2));
    QCOMPARE(Picture.Kind(), TGraphicKind::Bitmap);
}

// The decoder's own checks and drawing, run here: a library reading past the
// bytes it is given hits a guard page and takes this test down, where in the
// decoder program it would only look like a refusal.
void TestMetafiles::damagedIsRefusedInProcess()
{
    QFETCH(QByteArray, Data);
    QString Error;
    QVERIFY(DrawMetafile(Data, &Error).isNull());
    QVERIFY(!Error.isEmpty());
}

void TestMetafiles::everyCutOffIsRefused_data()
{
    AddSamples();
}

void TestMetafiles::everyCutOffIsRefused()
{
    QFETCH(QByteArray, Data);
    for (qsizetype Length = 0; Length < Data.size(); ++Length) {
        TPicture Picture;
        QString Error;
        QVERIFY2(!Picture.LoadFromData(Data.left(Length), &Error), qPrintable(QString::number(Length)));
        QVERIFY(!Error.isEmpty());
    }
}

void TestMetafiles::garbledBytesNeverCrash_data()
{
    AddSamples();
}

// Each byte in turn is replaced by values that make lengths, counts and
// indexes hostile; the reader may draw something or refuse, but must return.
void TestMetafiles::garbledBytesNeverCrash()
{
    QFETCH(QByteArray, Data);
    for (qsizetype At = 0; At < Data.size(); ++At) {
        for (const char Value : {char(0x00), char(0x7F), char(0xFF)}) {
            QByteArray Garbled = Data;
            Garbled[At] = Value;
            TPicture Picture;
            QString Error;
            if (!Picture.LoadFromData(Garbled, &Error))
                QVERIFY2(!Error.isEmpty(), qPrintable(QString::number(At)));
            else
                QVERIFY(Picture.Width() > 0 && Picture.Height() > 0);
        }
    }
}

void TestMetafiles::largeMetafilesLoadEveryTime_data()
{
    QTest::addColumn<QByteArray>("Data");
    // Far more than a pipe holds at once: the decoder gets them in many reads.
    QTest::newRow("enhanced, 1.5 MB") << Emf({}, EmfComments(1536 * 1024));
    QTest::newRow("enhanced, 6 MB") << Emf({}, EmfComments(6 * 1024 * 1024));
}

void TestMetafiles::largeMetafilesLoadEveryTime()
{
    QFETCH(QByteArray, Data);
    QVERIFY(Data.size() >= 1024 * 1024);
    for (int Load = 0; Load < 10; ++Load) {
        TPicture Picture;
        QString Error;
        QVERIFY2(Picture.LoadFromData(Data, &Error), qPrintable(QStringLiteral("load %1: %2").arg(Load).arg(Error)));
        QCOMPARE(Picture.Size(), QSize(100, 50));
        QVERIFY(Near(Picture.Image().pixelColor(35, 20), Fill));
    }
}

// 42 million pixels: within the limit of a picture, beyond what Qt decodes
// by default.
void TestMetafiles::largeWindowsPictureLoads()
{
    TPicture Picture;
    QString Error;
    QVERIFY2(Picture.LoadFromData(PlaceableWmf({7000, 6000, 96}), &Error), qPrintable(Error));
    QCOMPARE(Picture.Size(), QSize(7000, 6000));
    QCOMPARE(Picture.Image().pixelColor(0, 0), QColor(Qt::white));
}

namespace {

// Decoder processes this test started that still run.
int RunningDecoders()
{
    int Count = 0;
    for (const QString &Entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile Stat(QStringLiteral("/proc/%1/stat").arg(Entry));
        if (!Stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ..."; the name is cut to 15 characters.
        const QByteArray Line = Stat.readAll();
        const qsizetype NameEnd = Line.lastIndexOf(')');
        const QList<QByteArray> After = Line.mid(NameEnd + 2).split(' ');
        Count += Line.contains("(kardolan-metafi") && After.size() > 1 && After.at(1).toLongLong() == QCoreApplication::applicationPid()
                 && After.at(0) != "Z";
    }
    return Count;
}

} // namespace

// A metafile that takes seconds to draw: the busy window shows while it is
// read, and goes when the picture has arrived.
void TestMetafiles::longReadingShowsBusyAndFinishes()
{
    const QByteArray Data = Emf({}, RepeatedRectangles(200000));
    TBusyWatch Watch;
    TPicture Picture;
    QString Error;
    QVERIFY2(Picture.LoadFromData(Data, &Error), qPrintable(Error));
    QVERIFY(Watch.Seen);
    QVERIFY(Watch.Modal);
    QCOMPARE(Watch.Label, QStringLiteral("Рисунок читается. Это может занять некоторое время."));
    QCOMPARE(Picture.Size(), QSize(100, 50));
    QVERIFY(Near(Picture.Image().pixelColor(35, 20), Fill));
    for (QWidget *Window : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<QProgressDialog *>(Window) || !Window->isVisible());
}

void TestMetafiles::longReadingCanBeCancelled_data()
{
    QTest::addColumn<bool>("Mouse");
    QTest::newRow("Escape") << false;
    QTest::newRow("the cancel button") << true;
}

// Cancelling ends the decoder, leaves the picture as it was and says so.
void TestMetafiles::longReadingCanBeCancelled()
{
    QFETCH(bool, Mouse);
    // Far longer than a test may wait: only the cancel ends it in time.
    const QByteArray Data = Emf({}, RepeatedRectangles(600000));
    TBusyWatch Watch([Mouse](QProgressDialog *Busy) {
        if (Mouse) {
            for (QPushButton *Button : Busy->findChildren<QPushButton *>())
                if (Button->text() == QStringLiteral("Отмена"))
                    QTest::mouseClick(Button, Qt::LeftButton);
        } else {
            QTest::keyClick(Busy, Qt::Key_Escape);
        }
    });
    TPicture Picture;
    HoldSmallPicture(Picture);
    QString Error;
    QVERIFY(!Picture.LoadFromData(Data, &Error));
    QVERIFY(Watch.Seen);
    QCOMPARE(Error, QStringLiteral("Чтение рисунка отменено."));
    QCOMPARE(Picture.Size(), QSize(3, 2));
    QCOMPARE(RunningDecoders(), 0);
}

QTEST_MAIN(TestMetafiles)
#include "tst_metafiles.moc"
