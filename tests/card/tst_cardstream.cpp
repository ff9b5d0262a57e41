// The card stream: exact bytes, both versions, rescaling, damage, pictures.

#include "BmpCodec.h"
#include "CardLimitFixtures.h"
#include "CardLimits.h"
#include "CardTestSupport.h"
#include "Cp1251.h"
#include "EQSLException.h"
#include "TByteReader.h"
#include "TCardStream.h"
#include "TQSLDataLabel.h"
#include "TQSLImage.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

// Exercises the card file format through TQSLCard's stream and file methods. Each test builds a
// card in memory, writes it with SaveToStream or SaveToFile, then checks the bytes at fixed
// offsets or reads them back with LoadFromStream and compares the cards field by field. The tests
// cover the 1024 and 768 layouts, rescaling from another screen density, saving while zoomed,
// Windows-1251 text, damaged or oversized input, file replacement and the bitmap reader behind
// pictures. Helpers in the anonymous namespace wrap a QBuffer around a byte array, so a test can
// patch bytes between save and load. Every slot builds its own cards, so the tests share no state.
class TestCardStream : public QObject
{
    Q_OBJECT

private slots:
    void emptyCardIsExactlyTheHeader();
    void goldenRecordBytes();
    void roundTripEveryKind_data();
    void roundTripEveryKind();
    void oldFormatLosesGradientsKeepsCorners();
    void readerIgnoresFieldsOfOlderVersions();
    void rescalesToThisScreen();
    void savingAtZoomThreeStoresZoomOne();
    void captionsAreWindows1251();
    void unknownKindsAreSkipped();
    void damagedStreamsAreRefused_data();
    void damagedStreamsAreRefused();
    void fileErrorsAndVersionCheck();
    void saveToFileNeverLeavesHalfAFile();
    void saveToFileKeepsLinksAndFitsLongNames_data();
    void saveToFileKeepsLinksAndFitsLongNames();
    void bmpDepthsAreRead_data();
    void bmpDepthsAreRead();
    void picturesTravelWithTheCard();
    void bmpBudgetsAreKept_data();
    void bmpBudgetsAreKept();
    void cardLimitsAreRefused_data();
    void cardLimitsAreRefused();
    void cardsBeyondTheLimitsAreNotWritten_data();
    void cardsBeyondTheLimitsAreNotWritten();
    void selectionStreamsAndAddingThem();
};

namespace {

// Writes the card into a fresh byte array. OldFormat selects the 768 layout, as the version bytes
// checked in emptyCardIsExactlyTheHeader show.
QByteArray Save(TQSLCard &Card, bool OldFormat = false)
{
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Card.SaveToStream(Buffer, OldFormat);
    return Bytes;
}

// Takes the bytes by value because QBuffer needs a non-const array. Any exception from
// LoadFromStream reaches the caller, and the damage tests rely on that.
void Load(TQSLCard &Card, QByteArray Bytes)
{
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::ReadOnly);
    Card.LoadFromStream(Buffer);
}

int32_t At32(const QByteArray &Bytes, int Offset)
{
    // Reads a little-endian signed 32-bit value at any byte offset, so no alignment is needed.
    // Offset plus 4 must lie within Bytes.
    return qFromLittleEndian<qint32>(Bytes.constData() + Offset);
}

uint8_t At8(const QByteArray &Bytes, int Offset)
{
    // Casts through uint8_t so that bytes above 127, such as the 0xA8 caption byte or a length of
    // 255, compare as unsigned values.
    return static_cast<uint8_t>(Bytes.at(Offset));
}

// Every field the file carries, for comparing two cards.
QStringList Describe(const TQSLCard &Card)
{
    // The first line holds the card's own fields, so item i of the card ends up at index i + 1 of
    // the list.
    QStringList Lines{QStringLiteral("card %1x%2 color %3 border %4 stretch %5 picture %6")
                          .arg(Card.width())
                          .arg(Card.height())
                          .arg(Card.Color())
                          .arg(Card.Border())
                          .arg(Card.Stretch())
                          .arg(Card.PictureEmpty())};
    for (int i = 0; i < Card.ItemCount(); ++i) {
        const TQSLComponent *C = Card.Items(i);
        QString Line = QStringLiteral("%1 [%2,%3,%4,%5] bc%6 fc%7 fc2%8 b%9 bw%10 rr%11 ls%12 fs%13 gd%14")
                           .arg(C->CompType())
                           .arg(C->Left())
                           .arg(C->Top())
                           .arg(C->Width())
                           .arg(C->Height())
                           .arg(C->BorderColor())
                           .arg(C->ForeColor())
                           .arg(C->ForeColor2())
                           .arg(C->Border())
                           .arg(C->BorderWidth())
                           .arg(C->BorderRoundRect())
                           .arg(C->LineStyle())
                           .arg(C->FillStyle())
                           .arg(C->GradientDirection());
        // Caption, font and text layout are described only for the two kinds that carry them, so a
        // caption set on a line never shows up in the description.
        if (C->CompType() == qkText || C->CompType() == qkData) {
            Line += QStringLiteral(" '%1' %2/%3/%4/%5 ha%6 va%7 sh%8 sc%9 so%10,%11 rot%12 int%13")
                        .arg(C->Caption(), C->Font().Name)
                        .arg(C->Font().Size)
                        .arg(C->Font().Style)
                        .arg(C->Font().Color)
                        .arg(C->HAligment())
                        .arg(C->VAligment())
                        .arg(C->Shadow())
                        .arg(C->ShadowColor())
                        .arg(C->OffsetShadowX())
                        .arg(C->OffsetShadowY())
                        .arg(C->RotateDegree())
                        .arg(C->Interval());
        }
        if (C->CompType() == qkData) {
            // The static_cast relies on CompType matching the real class; Fill and the other tests
            // create every qkData item as a TQSLDataLabel.
            const auto *D = static_cast<const TQSLDataLabel *>(C);
            Line += QStringLiteral(" field '%1' ng%2").arg(D->FieldName()).arg(D->NoGrouping());
        }
        if (C->CompType() == qkImage) {
            const auto *I = static_cast<const TQSLImage *>(C);
            // Only the picture's size is described, not its pixels; picturesTravelWithTheCard
            // checks pixels separately.
            Line += QStringLiteral(" st%1 tr%2 em%3 ic%4 as%5 ha%6 va%7 pic%8x%9")
                        .arg(I->Stretch())
                        .arg(I->Transparent())
                        .arg(I->Empty())
                        .arg(I->IsIcon())
                        .arg(I->AutoSize())
                        .arg(I->HAligment())
                        .arg(I->VAligment())
                        .arg(I->Picture().Width())
                        .arg(I->Picture().Height());
        }
        Lines << Line;
    }
    return Lines;
}

// A card with every kind and most fields away from their defaults.
void Fill(TQSLCard &Card)
{
    // Sizes and offsets are odd and distinct, so a swapped or rescaled field shows up as a
    // difference in Describe.
    Card.resize(567, 378);
    Card.SetColor(0x00E0F0FF);
    Card.SetBorder(false);
    TQSLComponent *Text = Card.Items(Card.Add(qkText, true, 16, 24, 161, 49));
    // CRLF, the numero sign and the Cyrillic letters all exist in Windows-1251, so this caption
    // comes back unchanged after a round trip.
    Text->SetCaption(QStringLiteral("UA3ABC\r\nQSL via № бюро"));
    Text->SetFont({QStringLiteral("Tahoma"), 14, fsBold | fsUnderline, 0x000080});
    Text->SetHAligment(qhaCenter);
    Text->SetVAligment(qvaButtom);
    Text->SetShadow(true);
    Text->SetShadowColor(0x00C0C0C0);
    Text->SetOffsetShadowX(-2);
    Text->SetOffsetShadowY(4);
    Text->SetRotateDegree(-30);
    Text->SetInterval(3);
    Text->SetForeColor(0x00FFEEDD);
    // Gradient, second colour and interval are fields the 768 layout drops; roundTripEveryKind
    // resets them in its expected text for that row.
    Text->SetFillStyle(fsGradient);
    Text->SetForeColor2(0x00112233);
    Text->SetGradientDirection(gdVertical);
    Text->SetBorder(true);
    Text->SetBorderWidth(3);
    Text->SetBorderRoundRect(12);
    Text->SetLineStyle(psDashDot);

    auto *Data = static_cast<TQSLDataLabel *>(Card.Items(Card.Add(qkData, true, 200, 24, 97, 25)));
    Data->SetFieldName(QStringLiteral("Позывной"));
    Data->SetCaption(QStringLiteral("UR5XYZ"));
    Data->SetNoGrouping(true);
    Data->SetInterval(2);

    // Each shape gets values derived from its kind number, for example a left edge of 8 × Kind, so
    // the four records differ field by field. Only the rectangle gets a fill colour and rounded
    // corners, and only the ellipse a gradient.
    for (uint8_t Kind : {qkHLine, qkVLine, qkRectangle, qkEllipse}) {
        TQSLComponent *Line = Card.Items(Card.Add(Kind, true, 8 * Kind, 100 + 8 * Kind, 81, 41));
        Line->SetBorderColor(0x0000FF00 + Kind);
        Line->SetBorderWidth(Kind);
        Line->SetLineStyle(Kind % 6);
        Line->SetForeColor(Kind == qkRectangle ? 0x00ABCDEF : clNone);
        Line->SetBorderRoundRect(Kind == qkRectangle ? 20 : 0);
        if (Kind == qkEllipse) {
            Line->SetFillStyle(fsGradient);
            Line->SetForeColor2(0x00FF0000);
        }
    }

    auto *Image = static_cast<TQSLImage *>(Card.Items(Card.Add(qkImage, true, 300, 200, 121, 81)));
    // A 30 × 20 picture at 32 bits gives the 2400 bytes of pixel data that the round-trip size
    // check counts after the 54-byte bitmap header.
    QImage Picture(30, 20, QImage::Format_RGB32);
    Picture.fill(qRgb(10, 200, 30));
    Picture.setPixel(0, 0, qRgb(255, 255, 255));
    Image->Picture().SetImage(Picture);
    Image->SetTransparent(true);
    Image->SetHAligment(qhaRight);
    Image->SetVAligment(qvaCenter);
    Image->SetBorder(true);
    // An image with no picture still writes its record but no bitmap, which is why the stream
    // holds eight records and only one picture.
    Card.Add(qkImage, true, 440, 200, 41, 41); // empty
    // Item 1, the data label, goes last in the file and in the loaded card, while Source keeps its
    // insertion order for Describe.
    Card.Items(1)->BringToFront();              // file order follows the z-order
}

} // namespace

void TestCardStream::emptyCardIsExactlyTheHeader()
{
    // The first 256 bytes hold a length-prefixed identifier padded with zeros. After them come the
    // version, colour, border flag, pixels per inch, size, a picture-empty flag and the stretch
    // flag. With no components and no picture, the stream ends right there.
    TQSLCard Card;
    Card.resize(591, 394);
    const QByteArray Bytes = Save(Card);
    QCOMPARE(Bytes.size(), CardHeaderSize);
    QCOMPARE(At8(Bytes, 0), uint8_t(38));
    QCOMPARE(Bytes.mid(1, 38), QByteArray("{3079157F-6008-42D3-8714-E5F9548DC7ED}"));
    QCOMPARE(Bytes.mid(39, 256 - 39), QByteArray(256 - 39, '\0'));
    // The version is little-endian: 00 04 00 00 is 1024, and the old layout's 00 03 00 00 is 768.
    QCOMPARE(Bytes.mid(256, 4), QByteArray::fromHex("00040000"));
    QCOMPARE(At32(Bytes, 260), 0x00FFFFFF); // white
    QCOMPARE(At8(Bytes, 264), uint8_t(1));   // border
    // 96 equals the ScreenDpiY that rescalesToThisScreen asserts for this environment; that test
    // patches this field to simulate another screen.
    QCOMPARE(At32(Bytes, 265), 96);
    QCOMPARE(At32(Bytes, 269), 591);
    QCOMPARE(At32(Bytes, 273), 394);
    QCOMPARE(At8(Bytes, 277), uint8_t(1)); // no picture
    QCOMPARE(At8(Bytes, 278), uint8_t(0));
    QCOMPARE(Save(Card, true).mid(256, 4), QByteArray::fromHex("00030000"));
}

void TestCardStream::goldenRecordBytes()
{
    // A line record keeps only geometry, kind, border width and colours. Every other byte stays
    // zero, including the caption set below.
    TQSLCard Card;
    Card.resize(400, 300);
    TQSLComponent *Line = Card.Items(Card.Add(qkHLine, true, 16, 24, 81, 9));
    Line->SetBorderWidth(2);
    Line->SetBorderColor(0x00123456);
    // Setting a caption on a line proves the writer drops it: the expected record has a zero
    // length at offset 0.
    Line->SetCaption(QStringLiteral("never stored for a line"));
    auto *Data = static_cast<TQSLDataLabel *>(Card.Items(Card.Add(qkData, true, 8, 40, 97, 25)));
    Data->SetNoGrouping(true);
    const QByteArray Bytes = Save(Card);
    QCOMPARE(Bytes.size(), CardHeaderSize + 2 * ComponentRecordSize);

    const QByteArray L = Bytes.mid(CardHeaderSize, ComponentRecordSize);
    // Offsets are relative to the record: 622 to 634 hold left, top, width and height, 654 the
    // kind and 658 the border width.
    QByteArray Expected(ComponentRecordSize, '\0');
    PutInt32(Expected, 622, 16);
    PutInt32(Expected, 626, 24);
    PutInt32(Expected, 630, 81);
    PutInt32(Expected, 634, 9);
    Expected[654] = char(qkHLine);
    PutInt32(Expected, 658, 2);
    PutInt32(Expected, 670, 0);          // second colour
    PutInt32(Expected, 678, 0x00123456); // line colour
    // clNone is written as its integer value, so this colour field holds that constant rather than
    // zero.
    PutInt32(Expected, 682, int32_t(clNone));
    QCOMPARE(L.toHex(), Expected.toHex());

    const QByteArray D = Bytes.mid(CardHeaderSize + ComponentRecordSize, ComponentRecordSize);
    // A data label saved without a caption still stores the length-prefixed default caption and
    // the default Verdana font at size 8.
    QCOMPARE(At8(D, 0), uint8_t(6)); // "{Дата}"
    QCOMPARE(D.mid(1, 6), ToCp1251(QStringLiteral("{Дата}")));
    QCOMPARE(D.mid(7, 256 - 7), QByteArray(256 - 7, '\0'));
    QCOMPARE(At8(D, 256), uint8_t(4));
    QCOMPARE(D.mid(512, 8), QByteArray("\x07Verdana"));
    QCOMPARE(At32(D, 613), 8);
    QCOMPARE(D.mid(646, 6), QByteArray(6, '\0'));
    QCOMPARE(At8(D, 653), uint8_t(1));
    QCOMPARE(At8(D, 654), uint8_t(qkData));
    QCOMPARE(At32(D, 638), 3);
    QCOMPARE(At32(D, 674), int32_t(clSilver));
    // The five bytes at 687 to 691 carry image fields and stay zero for a record of any other
    // kind.
    QCOMPARE(D.mid(687, 5), QByteArray(5, '\0')); // image fields stay zero
}

void TestCardStream::roundTripEveryKind_data()
{
    // Each row runs the full round trip once, in the 1024 layout and in the 768 layout.
    QTest::addColumn<bool>("oldFormat");
    QTest::newRow("1024") << false;
    QTest::newRow("768") << true;
}

void TestCardStream::roundTripEveryKind()
{
    QFETCH(bool, oldFormat);
    TQSLCard Source;
    Fill(Source);
    // For Fill's card the expected size is the header, 8 records, and 54 + 30 × 20 × 4 = 2454
    // bytes for the single picture.
    const QByteArray Bytes = Save(Source, oldFormat);
    // One record per component and one picture for the non-empty image.
    QCOMPARE(Bytes.size(), CardHeaderSize + 8 * ComponentRecordSize + 54 + 30 * 20 * 4);

    TQSLCard Target;
    int Changes = 0;
    Target.OnChange = [&](QObject *) { ++Changes; };
    Load(Target, Bytes);
    QVERIFY(Changes > 0); // loading is a change the host may record or suppress
    QStringList Expected = Describe(Source);
    // Loading restores the z-order as the item order.
    Expected.move(2, Expected.size() - 1);
    // The 768 reader leaves second colour, fill style, gradient direction, interval and grouping
    // flag at zero. The regexes rewrite those fields in the expected text to the zeros this row
    // must then read back.
    if (oldFormat) {
        for (QString &Line : Expected) {
            Line.replace(QRegularExpression(QStringLiteral(" fc2\\d+")), QStringLiteral(" fc20"));
            Line.replace(QRegularExpression(QStringLiteral(" fs\\d gd\\d")), QStringLiteral(" fs0 gd0"));
            Line.replace(QRegularExpression(QStringLiteral(" int\\d")), QStringLiteral(" int0"));
            Line.replace(QStringLiteral(" ng1"), QStringLiteral(" ng0"));
        }
    }
    QCOMPARE(Describe(Target), Expected);
    // After a load, each item's Tag equals its index and each item is at zoom 1.
    for (int i = 0; i < Target.ItemCount(); ++i) {
        QCOMPARE(Target.Items(i)->Tag, i);
        QCOMPARE(Target.Items(i)->Zoom(), 1);
    }
}

void TestCardStream::oldFormatLosesGradientsKeepsCorners()
{
    TQSLCard Source;
    Source.resize(300, 200);
    // A gradient rectangle with rounded corners: the 768 writer zeroes the second colour at 670
    // and the fill-style byte at 693, but keeps the corner radius 16 at 666.
    TQSLComponent *Rect = Source.Items(Source.Add(qkRectangle, true, 8, 8, 81, 41));
    Rect->SetFillStyle(fsGradient);
    Rect->SetForeColor2(0x00FF0000);
    Rect->SetBorderRoundRect(16);
    const QByteArray Bytes = Save(Source, true);
    const QByteArray R = Bytes.mid(CardHeaderSize, ComponentRecordSize);
    QCOMPARE(At32(R, 670), 0);
    QCOMPARE(At8(R, 693), uint8_t(0));
    QCOMPARE(At32(R, 666), 16);
    TQSLCard Target;
    Load(Target, Bytes);
    // Reading it back gives an opaque fill and a zero second colour, so a gradient cannot survive
    // a round trip through 768.
    QCOMPARE(Target.Items(0)->FillStyle(), fsOpaque);
    QCOMPARE(Target.Items(0)->ForeColor2(), TColor(0));
    QCOMPARE(Target.Items(0)->BorderRoundRect(), 16);
}

void TestCardStream::readerIgnoresFieldsOfOlderVersions()
{
    TQSLCard Source;
    Source.resize(300, 200);
    auto *Data = static_cast<TQSLDataLabel *>(Source.Items(Source.Add(qkData, true, 8, 8, 81, 41)));
    Data->SetInterval(5);
    Data->SetNoGrouping(true);
    Data->SetFillStyle(fsGradient);
    Data->SetBorderRoundRect(9);
    // The card is saved as 1024 and then only the version field at 256 is patched. The record
    // still holds every field, so what gets lost is decided by the version the reader sees.
    QByteArray Bytes = Save(Source);
    {
        TQSLCard Target;
        // At 768 the interval, grouping flag and gradient are ignored, but the corner radius is
        // still read.
        PutInt32(Bytes, 256, 768);
        Load(Target, Bytes);
        auto *Read = static_cast<TQSLDataLabel *>(Target.Items(0));
        QCOMPARE(Read->Interval(), uint8_t(0));
        QVERIFY(!Read->NoGrouping());
        QCOMPARE(Read->FillStyle(), fsOpaque);
        QCOMPARE(Read->BorderRoundRect(), 9);
    }
    {
        TQSLCard Target;
        // Patching the same bytes again to 512 shows that the corner radius is ignored at that
        // version too.
        PutInt32(Bytes, 256, 512);
        Load(Target, Bytes);
        QCOMPARE(Target.Items(0)->BorderRoundRect(), 0);
    }
}

void TestCardStream::rescalesToThisScreen()
{
    // The expected numbers assume a 96 pixels-per-inch screen, giving a scale factor of 96 / 120 =
    // 0.8.
    QCOMPARE(ScreenDpiY(), 96.0);
    TQSLCard Source;
    Source.resize(600, 400);
    Source.Add(qkText, true, 100, 50, 201, 41);
    QByteArray Bytes = Save(Source);
    PutInt32(Bytes, 265, 120); // written on a 120 pixels-per-inch screen
    TQSLCard Target;
    Load(Target, Bytes);
    // The card scales as 600 × 0.8 = 480 and 400 × 0.8 = 320.
    QCOMPARE(Target.size(), QSize(480, 320));
    QCOMPARE(Target.Items(0)->geometry(), QRect(80, 40, 161, 33)); // 160.8 and 32.8 rounded
    QCOMPARE(Target.Items(0)->Font().Size, 8);                     // fonts are not rescaled
}

void TestCardStream::savingAtZoomThreeStoresZoomOne()
{
    TQSLCard Card;
    Card.resize(300, 200);
    TQSLComponent *Text = Card.Items(Card.Add(qkText, true, 8, 16, 41, 25));
    Text->SetFont({QStringLiteral("Verdana"), 10, 0, 0});
    // Two ZoomIn calls take the card from zoom 1 to 3. They triple the font from 10 to 30 and the
    // geometry from (8,16,41,25) to (24,48,123,75).
    Card.ZoomIn();
    Card.ZoomIn();
    QCOMPARE(Text->Font().Size, 30);
    const QByteArray Bytes = Save(Card);
    // The saved card width 300, font size 10, left 8 and width 41 are the zoom-1 values, so the
    // file never holds zoomed sizes.
    QCOMPARE(At32(Bytes, 269), 300);
    const QByteArray R = Bytes.mid(CardHeaderSize, ComponentRecordSize);
    QCOMPARE(At32(R, 613), 10);
    QCOMPARE(At32(R, 622), 8);
    QCOMPARE(At32(R, 630), 41);
    // Back at zoom 3 afterwards.
    QCOMPARE(Card.Zoom(), 3);
    QCOMPARE(Text->Font().Size, 30);
    QCOMPARE(Text->geometry(), QRect(24, 48, 123, 75));
    QCOMPARE(Card.size(), QSize(900, 600));

    // Loading leaves zoom-1 geometry; the caller decides about the zoom.
    Load(Card, Bytes);
    // The card's own zoom counter is untouched by the load.
    QCOMPARE(Card.Zoom(), 3);
    QCOMPARE(Card.Items(0)->geometry(), QRect(8, 16, 41, 25));
    QCOMPARE(Card.Items(0)->Zoom(), 1);
    // PrevZoom brings the loaded item to the card's zoom of 3, giving the same tripled geometry as
    // before the save.
    Card.PrevZoom();
    QCOMPARE(Card.Items(0)->geometry(), QRect(24, 48, 123, 75));
}

void TestCardStream::captionsAreWindows1251()
{
    TQSLCard Card;
    Card.resize(300, 200);
    TQSLComponent *Text = Card.Items(Card.Add(qkText, true, 8, 8, 41, 25));
    // 300 characters exceed the caption's one-byte length prefix, so the writer keeps 255. The
    // 150-character font name is cut to 100, as the length byte at 512 shows.
    const QString Long = QStringLiteral("Ё").repeated(300);
    Text->SetCaption(Long);
    Text->SetFont({QStringLiteral("Шрифт").repeated(30), 9, 0, 0});
    QByteArray Bytes = Save(Card);
    const QByteArray R = Bytes.mid(CardHeaderSize, ComponentRecordSize);
    // Windows-1251 takes one byte per Cyrillic character, so the 255 stored bytes decode back to
    // the first 255 characters.
    QCOMPARE(At8(R, 0), uint8_t(255));
    QCOMPARE(At8(R, 1), uint8_t(0xA8)); // Ё in Windows-1251
    QCOMPARE(At8(R, 512), uint8_t(100));
    TQSLCard Target;
    Load(Target, Bytes);
    QCOMPARE(Target.Items(0)->Caption(), Long.left(255));
    // The font name comes back as 20 repetitions, which is the 100 characters that fit.
    QCOMPARE(Target.Items(0)->Font().Name, QStringLiteral("Шрифт").repeated(20));

    // Characters the code page lacks become question marks.
    Text->SetCaption(QStringLiteral("73 ✓ € 😀 №"));
    // The check mark and the emoji have no Windows-1251 code, while the euro and numero signs do,
    // so only those two survive.
    Load(Target, Save(Card));
    QCOMPARE(Target.Items(0)->Caption(), QStringLiteral("73 ? € ? №"));
    // ToCp1251 and FromCp1251 are inverses for text inside the code page, including both cases of
    // Ё and the angle quotes.
    QCOMPARE(FromCp1251(ToCp1251(QStringLiteral("АБВгдеёЁ «»"))), QStringLiteral("АБВгдеёЁ «»"));
}

void TestCardStream::unknownKindsAreSkipped()
{
    TQSLCard Card;
    Card.resize(300, 200);
    Card.Add(qkText, true, 8, 8, 41, 25);
    Card.Add(qkRectangle, true, 8, 40, 41, 25);
    Card.Add(qkEllipse, true, 8, 80, 41, 25);
    QByteArray Bytes = Save(Card);
    // Overwrites the kind byte at 654 of the second record, the rectangle, with 9, a kind the
    // reader does not know.
    Bytes[CardHeaderSize + ComponentRecordSize + 654] = char(9);
    TQSLCard Target;
    Load(Target, Bytes);
    // The unknown record is skipped rather than rejected: the text and ellipse remain, and the
    // ellipse's Tag is 1, so tags count only the items kept.
    QCOMPARE(Target.ItemCount(), 2);
    QCOMPARE(Target.Items(0)->CompType(), uint8_t(qkText));
    QCOMPARE(Target.Items(1)->CompType(), uint8_t(qkEllipse));
    QCOMPARE(Target.Items(1)->Tag, 1);
}

void TestCardStream::damagedStreamsAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    TQSLCard Card;
    Card.resize(300, 200);
    Card.Add(qkText, true, 8, 8, 41, 25);
    // The image gets a 7 × 5 picture so that the stream ends with a bitmap for the cut and
    // corruption rows to damage.
    auto *Image = static_cast<TQSLImage *>(Card.Items(Card.Add(qkImage, true, 8, 40, 41, 25)));
    Image->Picture().SetImage(QImage(7, 5, QImage::Format_RGB32));
    const QByteArray Good = Save(Card);
    // The bitmap starts right after the header and the two records. The offsets into it below
    // follow the BMP info header: width at 18, height at 22, compression at 30, image size at 34.
    const int Picture = CardHeaderSize + 2 * ComponentRecordSize;

    QTest::newRow("empty") << QByteArray();
    // 200 bytes is shorter than the 256-byte identifier block alone.
    QTest::newRow("short header") << Good.left(200);
    QByteArray Lower = Good;
    Lower[9] = 'f'; // identifier letter case differs: "...157f-..."
    QTest::newRow("identifier case") << Lower;
    QByteArray Zero = Good;
    // A pixels-per-inch value of zero gives no usable scale factor, and the reader refuses it.
    PutInt32(Zero, 265, 0);
    QTest::newRow("zero ppi") << Zero;
    // Cutting 300 bytes into the first record ends it well before its geometry at 622 and its kind
    // at 654.
    QTest::newRow("cut inside a record") << Good.left(CardHeaderSize + 300);
    QTest::newRow("cut inside a picture") << Good.left(Good.size() - 10);
    QTest::newRow("cut inside a picture header") << Good.left(Picture + 20);
    QByteArray Huge = Good;
    PutInt32(Huge, Picture + 18, 60000); // width
    PutInt32(Huge, Picture + 22, 60000); // height
    // With the image size zeroed, the size can only come from width and height, while far fewer
    // pixel bytes follow. This row expects the damage message, not a limit error.
    PutInt32(Huge, Picture + 34, 0);     // image size: derived from the above
    QTest::newRow("absurd picture size") << Huge;
    QByteArray NotBmp = Good;
    NotBmp[Picture] = 'X';
    QTest::newRow("picture signature") << NotBmp;
    QByteArray Compressed = Good;
    // Compression value 1 asks for run-length data, which the reader refuses.
    PutInt32(Compressed, Picture + 30, 1); // RLE
    QTest::newRow("compressed picture") << Compressed;
}

void TestCardStream::damagedStreamsAreRefused()
{
    // Every row must end in EQSLException with the same damage message. An exception of any other
    // type escapes the catch and fails the test.
    QFETCH(QByteArray, bytes);
    TQSLCard Target;
    try {
        Load(Target, bytes);
        QFAIL("a damaged stream was accepted");
    } catch (const EQSLException &E) {
        QCOMPARE(E.Message(), QStringLiteral("Файл повреждён или имеет неизвестный формат."));
    }
}

void TestCardStream::fileErrorsAndVersionCheck()
{
    QTemporaryDir Dir;
    TQSLCard Card;
    Card.resize(300, 200);
    const QString Old = Dir.filePath(QStringLiteral("old.card"));
    // Saving with OldFormat true writes version 768, which ReadCardFileVersion reports back from
    // the file.
    Card.SaveToFile(Old, true);
    QCOMPARE(ReadCardFileVersion(Old), 768);

    const QString Missing = Dir.filePath(QStringLiteral("missing.card"));
    const QString Garbage = Dir.filePath(QStringLiteral("garbage.card"));
    QFile File(Garbage);
    QVERIFY(File.open(QIODevice::WriteOnly));
    File.write(QByteArray(400, 'x'));
    File.close();
    // Returns the message of the EQSLException a call throws, or an empty string if the call
    // returns normally, so a call that succeeds fails the comparison.
    auto Message = [](auto &&Call) {
        try {
            Call();
        } catch (const EQSLException &E) {
            return E.Message();
        }
        return QString();
    };
    const QString Access = QStringLiteral("Ошибка доступа к файлу или файл повреждён.");
    const QString Damaged = QStringLiteral("Файл повреждён или имеет неизвестный формат.");
    QCOMPARE(Message([&] { ReadCardFileVersion(Missing); }), Access);
    // A readable file of 400 'x' bytes is reported as damaged by ReadCardFileVersion but as an
    // access error by LoadFromFile. A missing file gives the access message from both calls.
    QCOMPARE(Message([&] { ReadCardFileVersion(Garbage); }), Damaged);
    QCOMPARE(Message([&] { Card.LoadFromFile(Missing); }), Access);
    QCOMPARE(Message([&] { Card.LoadFromFile(Garbage); }), Access);
}

void TestCardStream::saveToFileNeverLeavesHalfAFile()
{
    QTemporaryDir Dir;
    TQSLCard Card;
    Card.resize(300, 200);
    Card.Add(qkText, true, 8, 8, 41, 25);
    const QString Target = Dir.filePath(QStringLiteral("card.qsl"));
    Card.SaveToFile(Target, false);
    QFile Saved(Target);
    QVERIFY(Saved.open(QIODevice::ReadOnly));
    const QByteArray Before = Saved.readAll();
    Saved.close();
    QCOMPARE(Before.size(), CardHeaderSize + ComponentRecordSize);

    // A folder that cannot take the new file: the error comes back, the old file stays.
    if (QFile::setPermissions(Dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner)
        && !QFileInfo(Dir.path()).isWritable()) {
        // This block runs only where removing the folder's write bit really blocks new files, as
        // the isWritable check confirms. Adding a second component makes any successful save
        // differ from Before.
        Card.Add(qkText, true, 8, 40, 41, 25);
        QVERIFY_THROWS_EXCEPTION(EQSLException, Card.SaveToFile(Target, false));
        QVERIFY(Saved.open(QIODevice::ReadOnly));
        QCOMPARE(Saved.readAll(), Before);
        Saved.close();
        // Write permission is restored so that QTemporaryDir can remove the folder.
        QFile::setPermissions(Dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // A full device fails the save rather than writing a short file.
    if (QFile::exists(QStringLiteral("/dev/full"))) {
        // Every write to /dev/full fails for lack of space. Opening it unbuffered sends each write
        // straight to the device.
        QFile Full(QStringLiteral("/dev/full"));
        QVERIFY(Full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        QVERIFY_THROWS_EXCEPTION(EQSLException, Card.SaveToStream(Full, false));
        // The failed save leaves the card at zoom 1, where it started.
        QCOMPARE(Card.Zoom(), 1);
    }
}

void TestCardStream::saveToFileKeepsLinksAndFitsLongNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("link");
    QTest::addColumn<bool>("existing");
    // One ASCII letter plus 127 two-byte UTF-8 letters makes 255 bytes. The 248-byte row uses 124
    // of the two-byte letters.
    const QString Longest = QString(1, QLatin1Char('x')) + QString(127, QChar(0x0439)); // 255 bytes
    QTest::newRow("255-byte name, new") << Longest << false << false;
    QTest::newRow("255-byte name, replaced") << Longest << false << true;
    QTest::newRow("248-byte name, replaced") << QString(124, QChar(0x0439)) << false << true;
    // The link rows create a relative symlink to elsewhere/real.card. With existing false, the
    // link points at a file that does not exist yet.
    QTest::newRow("link to a file") << QStringLiteral("link.card") << true << true;
    QTest::newRow("dangling link") << QStringLiteral("link.card") << true << false;
}

// Saving through a link writes the file the link names and keeps the link;
// names up to the file system's limit save like any other.
void TestCardStream::saveToFileKeepsLinksAndFitsLongNames()
{
    QFETCH(QString, name);
    QFETCH(bool, link);
    QFETCH(bool, existing);
    QTemporaryDir Dir;
    QVERIFY(QDir(Dir.path()).mkdir(QStringLiteral("elsewhere")));
    const QString Path = Dir.filePath(name);
    // Written is where the bytes must land: the link's target when saving through a link,
    // otherwise the path itself.
    const QString Written = link ? Dir.filePath(QStringLiteral("elsewhere/real.card")) : Path;
    if (link)
        QVERIFY(QFile::link(QStringLiteral("elsewhere/real.card"), Path));
    if (existing) {
        QFile Old(Written);
        QVERIFY(Old.open(QIODevice::WriteOnly));
        Old.write("old content");
        Old.close();
        // Giving the old file a distinct mode lets the test check that replacing it keeps the
        // mode.
        QVERIFY(Old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    }
    TQSLCard Card;
    Card.resize(300, 200);
    Card.Add(qkText, true, 8, 8, 41, 25);
    Card.SaveToFile(Path, false);
    QFile Saved(Written);
    QVERIFY(Saved.open(QIODevice::ReadOnly));
    QCOMPARE(Saved.readAll(), Save(Card));
    QCOMPARE(QFileInfo(Path).isSymLink(), link);
    // QFileDevice also reports the User flags for a file the current user owns, so they join the
    // expected set.
    if (existing)
        QCOMPARE(Saved.permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                          | QFileDevice::ReadUser | QFileDevice::WriteUser);
    // Only the written file may remain in its folder, hidden files included, so no temporary file
    // is left behind.
    const QStringList Left = QDir(QFileInfo(Written).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(Left, QStringList{QFileInfo(Written).fileName()});
}

void TestCardStream::bmpDepthsAreRead_data()
{
    QTest::addColumn<QByteArray>("bmp");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QImage>("expected");

    // A 5 × 3 checkerboard of black and white, which 1-bit and indexed encodings can hold exactly.
    QImage Picture(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            Picture.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    // Encodes with Qt's BMP writer rather than WriteBmp, so the reader is tested on bitmaps from
    // another writer.
    auto QtBmp = [](const QImage &Image) {
        QByteArray Bytes;
        QBuffer Buffer(&Bytes);
        Buffer.open(QIODevice::WriteOnly);
        Image.save(&Buffer, "BMP");
        return Bytes;
    };
    // Another writer's bitmaps: 1, 4 and 24 bits per pixel.
    QTest::newRow("1 bit") << QtBmp(Picture.convertToFormat(QImage::Format_Mono)) << 1 << Picture;
    // One red pixel makes three colours, and the row expects Qt to store this indexed image at 4
    // bits.
    QImage Four = Picture;
    Four.setPixel(2, 1, qRgb(255, 0, 0));
    QTest::newRow("4 bits") << QtBmp(Four.convertToFormat(QImage::Format_Indexed8)) << 4 << Four;
    // 17 pixels at 3 bytes make a 51-byte row in the 24-bit encoding, padded to 52, so row padding
    // is exercised.
    QImage Colours(17, 3, QImage::Format_RGB32);
    for (int x = 0; x < 17; ++x)
        for (int y = 0; y < 3; ++y)
            Colours.setPixel(x, y, qRgb(x * 15, y * 100, 255 - x * 15));
    QTest::newRow("24 bits") << QtBmp(Colours) << 24 << Colours;
    // WriteBmp is the card code's own writer, and the row expects it to write 32 bits per pixel.
    QTest::newRow("32 bits") << WriteBmp(Colours) << 32 << Colours;

    // 8 bits, top-down, with a full table; and 16 bits (5-5-5), bottom-up.
    auto Header = [](int Width, int Height, int Bits, int Palette, int DataSize) {
        // Builds the 54-byte file and info headers plus Palette four-byte colour entries. It sets
        // the file size at 2, pixel offset at 10, info size 40 at 14, width, height, one plane at
        // 26, bit count at 28 and colours used at 46. A negative height means rows run top-down.
        QByteArray H(54 + Palette * 4, '\0');
        H[0] = 'B';
        H[1] = 'M';
        PutInt32(H, 2, H.size() + DataSize);
        PutInt32(H, 10, H.size());
        PutInt32(H, 14, 40);
        PutInt32(H, 18, Width);
        PutInt32(H, 22, Height);
        H[26] = 1;
        H[28] = char(Bits);
        PutInt32(H, 46, Palette);
        return H;
    };
    QByteArray Eight = Header(3, -2, 8, 256, 8);
    for (int i = 0; i < 256; ++i) {
        // Entry i has blue i, green 0 and red 255 − i, so index i decodes to qRgb(255 − i, 0, i).
        Eight[54 + i * 4] = char(i);          // blue
        Eight[54 + i * 4 + 2] = char(255 - i); // red
    }
    // Each row is 3 index bytes and one pad byte. With a height of −2 the first row is y = 0,
    // giving indexes 0, 1, 255 and then 128, 64, 127.
    Eight += QByteArray::fromHex("0001ff00" "80407f00"); // rows of 3 indexes, padded to 4
    QImage EightExpected(3, 2, QImage::Format_RGB32);
    const int Indexes[2][3] = {{0, 1, 255}, {128, 64, 127}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EightExpected.setPixel(x, y, qRgb(255 - Indexes[y][x], 0, Indexes[y][x]));
    QTest::newRow("8 bits top-down") << Eight << 8 << EightExpected;

    QByteArray Sixteen = Header(2, 2, 16, 0, 8);
    // These are little-endian 5-5-5 values: 0x7C00 is full red, 0x03E0 full green, 0x001F full
    // blue and 0x7FFF white. 2 pixels × 2 bytes fill a row with no padding, and the positive
    // height puts the first row at the bottom, y = 1.
    Sixteen += QByteArray::fromHex("007c" "e003" "1f00" "ff7f"); // bottom row: red, green; top: blue, white
    QImage SixteenExpected(2, 2, QImage::Format_RGB32);
    SixteenExpected.setPixel(0, 1, qRgb(255, 0, 0));
    SixteenExpected.setPixel(1, 1, qRgb(0, 255, 0));
    SixteenExpected.setPixel(0, 0, qRgb(0, 0, 255));
    SixteenExpected.setPixel(1, 0, qRgb(255, 255, 255));
    QTest::newRow("16 bits") << Sixteen << 16 << SixteenExpected;
}

void TestCardStream::bmpDepthsAreRead()
{
    QFETCH(QByteArray, bmp);
    QFETCH(int, depth);
    QFETCH(QImage, expected);
    // Whatever follows the picture starts right after it.
    QByteArray Stream = bmp + QByteArray("NEXT");
    QBuffer Buffer(&Stream);
    Buffer.open(QIODevice::ReadOnly);
    TByteReader Reader(Buffer);
    const TBmpImage Read = ReadBmp(Reader);
    QCOMPARE(Read.BitDepth, depth);
    // Both images are converted to RGB32 before the comparison, so the pixel format the reader
    // returns does not matter.
    QCOMPARE(Read.Image.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    // Reading exactly NEXT afterwards proves the reader consumed the bitmap's bytes and no more.
    QCOMPARE(Reader.Bytes(4), QByteArray("NEXT"));
}

void TestCardStream::picturesTravelWithTheCard()
{
    TQSLCard Source;
    Source.resize(300, 200);
    TPicture Background;
    // A 40 × 30 background with stretch on, so header bytes 277 and 278 read 0 for picture present
    // and 1 for stretch.
    QImage Back(40, 30, QImage::Format_RGB32);
    Back.fill(qRgb(1, 2, 3));
    Background.SetImage(Back);
    Source.SetPicture(&Background);
    Source.SetStretch(true);
    auto *Image = static_cast<TQSLImage *>(Source.Items(Source.Add(qkImage, true, 8, 8, 41, 41)));
    // A 16 × 16 icon, transparent except for one green pixel at (8, 8), stored with the icon kind.
    QImage Icon(16, 16, QImage::Format_ARGB32);
    Icon.fill(Qt::transparent);
    Icon.setPixel(8, 8, qRgb(0, 200, 0));
    TPicture IconPicture;
    IconPicture.SetImage(Icon, TGraphicKind::Icon);
    Image->SetPicture(IconPicture);
    const QByteArray Bytes = Save(Source);
    QCOMPARE(At8(Bytes, 277), uint8_t(0));
    QCOMPARE(At8(Bytes, 278), uint8_t(1));

    TQSLCard Target;
    Load(Target, Bytes);
    QVERIFY(!Target.PictureEmpty());
    QVERIFY(Target.Stretch());
    QCOMPARE(Target.Picture().Image().pixel(5, 5), qRgb(1, 2, 3));
    auto *Read = static_cast<TQSLImage *>(Target.Items(0));
    QVERIFY(!Read->Empty());
    QVERIFY(Read->IsIcon());
    // The icon came as a bitmap on magenta and is still drawn transparent.
    QCOMPARE(Read->Picture().Image().pixel(0, 0), qRgb(255, 0, 255));
    // Painting onto a transparent canvas shows the magenta pixels are left undrawn, with alpha 0
    // at (2,2), while the green pixel keeps its colour.
    QImage Out(41, 41, QImage::Format_ARGB32);
    Out.fill(Qt::transparent);
    QPainter Painter(&Out);
    Read->PaintTo(Painter, 0, 0, true);
    Painter.end();
    QCOMPARE(qAlpha(Out.pixel(2, 2)), 0);
    QCOMPARE(Out.pixel(8, 8), qRgb(0, 200, 0));
}



void TestCardStream::bmpBudgetsAreKept_data()
{
    QTest::addColumn<qint64>("pixels");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("fits");
    // A 5 x 3 picture at 1 bit: 15 pixels, 62 header bytes and 12 bytes of rows.
    QTest::newRow("both budgets exactly") << qint64(15) << qint64(74) << true;
    // The budgets are inclusive: equal values pass, and one less of either throws EBmpOverBudget.
    QTest::newRow("one pixel short") << qint64(14) << qint64(74) << false;
    QTest::newRow("one byte short") << qint64(15) << qint64(73) << false;
}

void TestCardStream::bmpBudgetsAreKept()
{
    QFETCH(qint64, pixels);
    QFETCH(qint64, bytes);
    QFETCH(bool, fits);
    QByteArray Bmp = MonoBmp(5, 3);
    // 74 bytes are 54 header bytes plus two 4-byte palette entries, then three rows of 5 bits,
    // each padded to 4 bytes.
    QCOMPARE(Bmp.size(), 74);
    QBuffer Buffer(&Bmp);
    Buffer.open(QIODevice::ReadOnly);
    TByteReader Reader(Buffer);
    if (fits)
        QCOMPARE(ReadBmp(Reader, pixels, bytes).Image.size(), QSize(5, 3));
    else
        QVERIFY_THROWS_EXCEPTION(EBmpOverBudget, ReadBmp(Reader, pixels, bytes));
}

// Sound streams holding more than one card may: refused with a message naming
// the limit, which opening a file passes on instead of calling it an access error.
void TestCardStream::cardLimitsAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    // Only width and height are set; every other header field keeps TCardHeader's default.
    TCardHeader Header;
    Header.Width = 300;
    Header.Height = 200;
    TComponentRecord Unknown; // kind 0: skipped, but still a record of the card
    // Exactly MaxCardComponents records load without error; the next row adds one more and expects
    // the limit message.
    const QByteArray Records = Unknown.Encode().repeated(MaxCardComponents);
    QTest::newRow("as many components as allowed") << Header.Encode() + Records << QString();
    QTest::newRow("one component more")
        << Header.Encode() + Records + Unknown.Encode()
        << QStringLiteral("В карточке больше 65536 компонентов: больше, чем она может вместить.");

    // A sound picture one pixel over the limit is too large, not damaged.
    Header.PictureEmpty = false;
    // 8193 × 8192 is one column wider than 8192 × 8192. With PictureEmpty false and no records,
    // the bitmap follows the header directly.
    QTest::newRow("one picture a pixel too large")
        << Header.Encode() + MonoBmp(8193, 8192)
        << QStringLiteral("Рисунок слишком велик: 8193 × 8192 точек, а карточка вмещает не более 64 млн точек в "
                          "одном рисунке.");
    QTest::newRow("pictures together") << PicturesBeyondTheCard()
                                       << QStringLiteral("Рисунков в карточке больше, чем она может вместить: все "
                                                         "рисунки одной карточки вместе — не более 96 млн точек и "
                                                         "400 МБ.");
}

void TestCardStream::cardLimitsAreRefused()
{
    // The bytes go through a real file because the limit message must come through LoadFromFile,
    // which reports damage as an access error, as fileErrorsAndVersionCheck shows.
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("limits.card"));
    QFile File(Path);
    QVERIFY(File.open(QIODevice::WriteOnly));
    QCOMPARE(File.write(bytes), bytes.size());
    File.close();
    TQSLCard Card;
    try {
        Card.LoadFromFile(Path);
        // Reaching this line means nothing was thrown, which only the row with an empty message
        // allows. An exception other than ECardLimit fails the test.
        QVERIFY2(message.isEmpty(), "a card beyond its limits was loaded");
    } catch (const ECardLimit &E) {
        QCOMPARE(E.Message(), message);
    }
}

void TestCardStream::cardsBeyondTheLimitsAreNotWritten_data()
{
    QTest::addColumn<QSize>("background");
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QString>("message");
    QTest::newRow("one picture too large") << QSize() << QSize(8193, 8192)
                                           << QStringLiteral("Рисунок слишком велик: 8193 × 8192 точек, а карточка "
                                                             "вмещает не более 64 млн точек в одном рисунке.");
    // 8192 × 8192 plus 8192 × 4097 makes 100,671,488 pixels, one row of 8192 more than 8192 ×
    // 12288.
    QTest::newRow("pictures together") << QSize(8192, 8192) << QSize(8192, 4097)
                                       << QStringLiteral("Рисунков в карточке больше, чем она может вместить: все "
                                                         "рисунки одной карточки вместе — не более 96 млн точек и "
                                                         "400 МБ.");
}

// What the reader would refuse is never saved: the old file stays, and the
// message names the limit.
void TestCardStream::cardsBeyondTheLimitsAreNotWritten()
{
    QFETCH(QSize, background);
    QFETCH(QSize, image);
    QFETCH(QString, message);
    TQSLCard Card;
    Card.resize(300, 200);
    // Never filled or encoded: the sizes alone are refused.
    if (background.isValid()) {
        TPicture Back;
        Back.SetImage(QImage(background, QImage::Format_RGB32));
        Card.SetPicture(&Back);
    }
    auto *Image = static_cast<TQSLImage *>(Card.Items(Card.Add(qkImage, true, 8, 8, 41, 41)));
    Image->Picture().SetImage(QImage(image, QImage::Format_RGB32));

    QTemporaryDir Dir;
    const QString Target = Dir.filePath(QStringLiteral("card.qsl"));
    // An existing file with known contents shows that a refused save leaves it untouched.
    QFile Old(Target);
    QVERIFY(Old.open(QIODevice::WriteOnly));
    Old.write("old card");
    Old.close();
    try {
        Card.SaveToFile(Target, false);
        QFAIL("a card beyond its limits was written");
    } catch (const ECardLimit &E) {
        QCOMPARE(E.Message(), message);
    }
    QVERIFY(Old.open(QIODevice::ReadOnly));
    QCOMPARE(Old.readAll(), QByteArray("old card"));
    // Only card.qsl remains, so the refused save created no temporary file either.
    QCOMPARE(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("card.qsl")});
}

void TestCardStream::selectionStreamsAndAddingThem()
{
    TQSLCard Source;
    Source.resize(300, 200);
    TPicture Background;
    Background.SetImage(QImage(40, 30, QImage::Format_RGB32));
    Source.SetPicture(&Background);
    Source.Add(qkText, true, 8, 8, 80, 20);
    // The items are text at 0, image at 1 and rectangle at 2. The rectangle, added last, is what
    // the first selection stream holds.
    const int Image = Source.Add(qkImage, true, 40, 40, 50, 50);
    QImage Photo(30, 20, QImage::Format_RGB32);
    Photo.fill(Qt::blue);
    static_cast<TQSLImage *>(Source.Items(Image))->Picture().SetImage(Photo);
    Source.Add(qkRectangle, true, 100, 100, 20, 20);
    // Writes only the selected components into a fresh byte array.
    const auto SelectionBytes = [&Source] {
        QByteArray Bytes;
        QBuffer Buffer(&Bytes);
        Buffer.open(QIODevice::WriteOnly);
        Source.SaveSelectionToStream(Buffer);
        return Bytes;
    };
    // The single selection alone, without the card's background picture.
    const QByteArray Single = SelectionBytes();
    QCOMPARE(Single.size(), CardHeaderSize + ComponentRecordSize);
    // Byte 277 is 1, meaning picture empty, so the selection stream leaves out the card's
    // background.
    QCOMPARE(Single.at(277), char(1));
    QCOMPARE(Single.at(CardHeaderSize + 654), char(qkRectangle));
    Source.SelectAll();
    QByteArray Group = SelectionBytes();
    // With all three selected, the stream equals a full save minus the 40 × 30 background bitmap,
    // so the image's own picture is still included.
    QCOMPARE(Group.size(), Save(Source).size() - qsizetype(WrittenBmpSize(40, 30)));

    TQSLCard Target;
    Target.resize(300, 200);
    // A component already on the target shows that added items go after the existing ones.
    Target.Add(qkEllipse, true, 4, 4, 10, 10);
    int Changes = 0;
    Target.OnChange = [&Changes](QObject *) { ++Changes; };
    // A stream that ends inside its last picture adds nothing at all.
    QByteArray Cut = Group.left(Group.size() - 5);
    QBuffer CutStream(&Cut);
    CutStream.open(QIODevice::ReadOnly);
    // Changes stays 0, so the failed add sends no change notice either.
    QVERIFY_THROWS_EXCEPTION(EQSLException, Target.AddFromStream(CutStream));
    QCOMPARE(Target.ItemCount(), 1);
    QCOMPARE(Changes, 0);

    // A whole one is one change; its components come in order, as a group.
    QBuffer Whole(&Group);
    Whole.open(QIODevice::ReadOnly);
    // AddFromStream returns the number of components added, 3 here, and reports one change for the
    // whole group.
    QCOMPARE(Target.AddFromStream(Whole), 3);
    QCOMPARE(Changes, 1);
    QCOMPARE(Target.ItemCount(), 4);
    QCOMPARE(Target.Items(1)->CompType(), uint8_t(qkText));
    // The image keeps its geometry and its blue picture, so adding neither offsets components nor
    // drops pictures.
    QCOMPARE(Target.Items(2)->geometry(), QRect(40, 40, 50, 50));
    QCOMPARE(static_cast<TQSLImage *>(Target.Items(2))->Picture().Image().pixelColor(5, 5), QColor(Qt::blue));
    QCOMPARE(Target.Items(3)->CompType(), uint8_t(qkRectangle));
    // The added components become the selection, and the target's own background stays empty.
    QVERIFY(Target.IsMultiSelect());
    QCOMPARE(Target.SelectedCount(), 3);
    QVERIFY(Target.PictureEmpty());
}

QTEST_MAIN(TestCardStream)
#include "tst_cardstream.moc"
