// Raster pictures read by content: any picture within the card's pixel limit
// loads whatever its depth, a larger one is refused as too large, and a
// damaged one as damaged.

#include "TPicture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void deepPictureWithinTheLimitLoads();
    void refusalsSayWhy_data();
    void refusalsSayWhy();
    void wholeBmpLoads();
    void fileErrorsInRussian_data();
    void fileErrorsInRussian();
};

namespace {

quint32 Crc32(const QByteArray &Bytes)
{
    quint32 Crc = 0xFFFFFFFF;
    for (const char Byte : Bytes) {
        Crc ^= quint8(Byte);
        for (int Bit = 0; Bit < 8; ++Bit)
            Crc = (Crc >> 1) ^ (0xEDB88320 & (0 - (Crc & 1)));
    }
    return ~Crc;
}

QByteArray BigEndian32(quint32 Value)
{
    QByteArray Bytes(4, '\0');
    qToBigEndian(Value, Bytes.data());
    return Bytes;
}

QByteArray PngChunk(const QByteArray &Type, const QByteArray &Data)
{
    const QByteArray Body = Type + Data;
    return BigEndian32(quint32(Data.size())) + Body + BigEndian32(Crc32(Body));
}

// A PNG whose pixel data stops short: its header is whole, so a reader knows
// what the picture would take.
QByteArray PngHeaderOnly(quint32 Width, quint32 Height)
{
    const QByteArray Header = BigEndian32(Width) + BigEndian32(Height) + QByteArray("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", Header) + PngChunk("IDAT", QByteArray("\x78\x9c", 2))
           + PngChunk("IEND", QByteArray());
}

// A 24-bit BMP with 16 bytes of pixel data after its headers.
QByteArray BmpHeaderOnly(qint32 Width, qint32 Height)
{
    QByteArray Bytes(54, '\0');
    Bytes[0] = 'B';
    Bytes[1] = 'M';
    qToLittleEndian<quint32>(54 + 16, Bytes.data() + 2);
    qToLittleEndian<quint32>(54, Bytes.data() + 10);
    qToLittleEndian<quint32>(40, Bytes.data() + 14);
    qToLittleEndian<qint32>(Width, Bytes.data() + 18);
    qToLittleEndian<qint32>(Height, Bytes.data() + 22);
    qToLittleEndian<quint16>(1, Bytes.data() + 26);
    qToLittleEndian<quint16>(24, Bytes.data() + 28);
    return Bytes + QByteArray(16, '\x7F');
}

} // namespace

// 36 million pixels at 16 bits a channel: within the card's limit, though
// decoding takes more memory than a 32-bit picture would.
void TestPictures::deepPictureWithinTheLimitLoads()
{
    QByteArray Png;
    {
        QImage Deep(6000, 6000, QImage::Format_RGBX64);
        Deep.fill(QColor(0x20, 0x80, 0xC0));
        QBuffer Buffer(&Png);
        Buffer.open(QIODevice::WriteOnly);
        QVERIFY(Deep.save(&Buffer, "png"));
    }
    TPicture Picture;
    QString Error;
    QVERIFY2(Picture.LoadFromData(Png, &Error), qPrintable(Error));
    QCOMPARE(Picture.Size(), QSize(6000, 6000));
    QCOMPARE(Picture.Kind(), TGraphicKind::Png);
    // Kept at 32 bits a pixel, like every picture on the card.
    QCOMPARE(Picture.Image().depth(), 32);
    QCOMPARE(Picture.Image().pixelColor(5999, 5999), QColor(0x20, 0x80, 0xC0));
}

void TestPictures::refusalsSayWhy_data()
{
    QTest::addColumn<QByteArray>("Data");
    QTest::addColumn<QString>("Reason");
    const QString TooLarge = QStringLiteral("Рисунок слишком велик");
    const QString Damaged = QStringLiteral("Файл рисунка повреждён или имеет неизвестный формат.");
    QTest::newRow("png beyond the limit") << PngHeaderOnly(9000, 9000) << TooLarge;
    QTest::newRow("png one row beyond the limit") << PngHeaderOnly(8192, 8193) << TooLarge;
    QTest::newRow("bmp beyond the limit") << BmpHeaderOnly(9000, 9000) << TooLarge;
    // 59 million pixels declared in 70 bytes: within the limit, but the rows
    // are not there.
    QTest::newRow("bmp with its rows missing") << BmpHeaderOnly(5, 11796483) << Damaged;
    QTest::newRow("bmp one row short") << BmpHeaderOnly(2, 3) << Damaged;
    QTest::newRow("bmp top-down, one row short") << BmpHeaderOnly(2, -3) << Damaged;
    QTest::newRow("png at the limit, its pixels missing") << PngHeaderOnly(8192, 8192) << Damaged;
    QTest::newRow("png cut after its signature") << PngHeaderOnly(10, 10).left(8) << Damaged;
    QTest::newRow("unknown bytes") << QByteArray("not a picture at all") << Damaged;
}

void TestPictures::refusalsSayWhy()
{
    QFETCH(QByteArray, Data);
    QFETCH(QString, Reason);
    TPicture Picture;
    QImage Before(3, 2, QImage::Format_RGB32);
    Before.fill(Qt::black);
    Picture.SetImage(Before);
    QString Error;
    QVERIFY(!Picture.LoadFromData(Data, &Error));
    QVERIFY2(Error.startsWith(Reason), qPrintable(Error));
    // A refused file leaves the picture as it was.
    QCOMPARE(Picture.Size(), QSize(3, 2));
}

// Two rows of 8 bytes are exactly what a 2 x 2 picture at 24 bits needs.
void TestPictures::wholeBmpLoads()
{
    TPicture Picture;
    QString Error;
    QVERIFY2(Picture.LoadFromData(BmpHeaderOnly(2, 2), &Error), qPrintable(Error));
    QCOMPARE(Picture.Size(), QSize(2, 2));
    QCOMPARE(Picture.Image().pixel(1, 1), qRgb(0x7F, 0x7F, 0x7F));
}

void TestPictures::fileErrorsInRussian_data()
{
    QTest::addColumn<QString>("Name");
    QTest::addColumn<QString>("Reason");
    QTest::newRow("missing") << QStringLiteral("missing.png") << QStringLiteral("файл или папка не найдены");
    QTest::newRow("a folder") << QStringLiteral("folder.png") << QStringLiteral("это папка, а не файл");
    QTest::newRow("links in a ring") << QStringLiteral("ring.png")
                                     << QStringLiteral("символические ссылки в пути замкнуты в кольцо или их слишком много");
}

// The system's reason reaches the user in Russian, whatever Qt or the system
// words it in.
void TestPictures::fileErrorsInRussian()
{
    QFETCH(QString, Name);
    QFETCH(QString, Reason);
    QTemporaryDir Dir;
    QVERIFY(QDir(Dir.path()).mkdir(QStringLiteral("folder.png")));
    QVERIFY(QFile::link(Dir.filePath(QStringLiteral("ring.png")), Dir.filePath(QStringLiteral("around.png"))));
    QVERIFY(QFile::link(Dir.filePath(QStringLiteral("around.png")), Dir.filePath(QStringLiteral("ring.png"))));
    TPicture Picture;
    QString Error;
    QVERIFY(!Picture.LoadFromFile(Dir.filePath(Name), &Error));
    QCOMPARE(Error, QStringLiteral("Не удалось открыть файл рисунка: %1.").arg(Reason));
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
