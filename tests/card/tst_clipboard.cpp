// The card clipboard: the 450-byte record, zoom conversion, foreign content,
// and the same bytes read and written by another process on the display.

#include "CardTestSupport.h"
#include "EQSLException.h"
#include "TByteReader.h"
#include "TQSLClipboard.h"
#include "TQSLDataLabel.h"
#include "TQSLImage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTest>
#include <QtEndian>

class TestClipboard : public QObject
{
    Q_OBJECT

private slots:
    void recordLayout();
    void pasteConvertsZoom();
    void pasteLandsOnTheFirstGridPoint();
    void linesCarryOnlyCommonFields();
    void imagesCarryTheirPicture();
    void foreignContentPastesNothing();
    void damagedPrivateDataIsReported();
    void otherProcessReadsOurCopy();
    void otherProcessesCopyIsPasted();
};

namespace {

// Returns the clipboard payload stored under the card's private MIME type. It gives an empty array
// when the clipboard holds no mime data or lacks that format, so size checks fail clearly instead
// of reading garbage.
QByteArray ClipboardBytes()
{
    const QMimeData *Mime = QGuiApplication::clipboard()->mimeData();
    return Mime ? Mime->data(TQSLClipboard::MimeType()) : QByteArray();
}

// Reads a signed 32-bit little-endian value at a byte offset, with no bounds check; callers first
// make sure the array is long enough, as recordLayout does with its size check of 450.
int32_t At32(const QByteArray &Bytes, int Offset)
{
    return qFromLittleEndian<qint32>(Bytes.constData() + Offset);
}

// findExecutable returns an empty string when xclip is not on PATH; the two cross-process tests
// skip in that case.
QString Xclip()
{
    return QStandardPaths::findExecutable(QStringLiteral("xclip"));
}

} // namespace

// Offsets checked below include: 0 width, 4 height, 16 font size, 20 rotation, 24 zoom, 36 shadow
// colour, 44 fore colour, 52 font colour, 56 kind, 60 font style, 61 caption, 317 field name, 338
// font name, 439 no-picture flag, 445 shadow and 449 interval. The caption at 61 is a length byte
// followed by its characters.
void TestClipboard::recordLayout()
{
    TQSLCard Card;
    Card.resize(400, 300);
    auto *Data = static_cast<TQSLDataLabel *>(Card.Items(Card.Add(qkData, true, 8, 8, 97, 25)));
    Data->SetFieldName(QStringLiteral("Мой QTH - лок."));
    Data->SetCaption(QStringLiteral("KO85"));
    Data->SetFont({QStringLiteral("Tahoma"), 12, fsItalic, 0x0000FF});
    Data->SetShadow(true);
    Data->SetRotateDegree(90);
    Data->SetInterval(4);
    Card.CopyToClipboard();
    QVERIFY(!Card.Clipboard().IsEmpty());
    const QByteArray B = ClipboardBytes();
    QCOMPARE(B.size(), 450);
    QCOMPARE(At32(B, 0), 97);
    QCOMPARE(At32(B, 4), 25);
    QCOMPARE(At32(B, 16), 12);
    QCOMPARE(At32(B, 20), 90);
    QCOMPARE(At32(B, 24), 1);
    QCOMPARE(At32(B, 28), 3);
    QCOMPARE(At32(B, 36), int32_t(clSilver));
    QCOMPARE(At32(B, 44), int32_t(clNone));
    QCOMPARE(At32(B, 52), 0x0000FF);
    QCOMPARE(uint8_t(B.at(56)), uint8_t(qkData));
    QCOMPARE(uint8_t(B.at(60)), uint8_t(fsItalic));
    QCOMPARE(B.mid(61, 5), QByteArray("\x04KO85"));
    // The length 14 counts characters: "Мой QTH - лок." has 14 characters but more bytes in UTF-8.
    // The slot from 317 to 337 holds a length byte plus at most 20 characters, so the font name
    // starts at 338.
    QCOMPARE(uint8_t(B.at(317)), uint8_t(14));
    QCOMPARE(B.mid(338, 7), QByteArray("\x06Tahoma"));
    QCOMPARE(uint8_t(B.at(439)), uint8_t(1)); // no picture
    QCOMPARE(uint8_t(B.at(445)), uint8_t(1)); // shadow
    QCOMPARE(uint8_t(B.at(449)), uint8_t(4)); // interval

    // A field name longer than 20 characters arrives cut to 20.
    Data->SetFieldName(QStringLiteral("Очень длинное имя поля данных"));
    Card.CopyToClipboard();
    // SetFieldName made Data's caption "{Очень длинное имя поля данных}". The paste keeps that
    // caption instead of rebuilding "{Очень длинное имя по}" from the cut name.
    Card.PastFromClipboard();
    auto *Pasted = static_cast<TQSLDataLabel *>(Card.SelectedItem());
    QCOMPARE(Pasted->FieldName(), QStringLiteral("Очень длинное имя по"));
    QCOMPARE(Pasted->Caption(), Data->Caption()); // the copied caption wins over the placeholder
}

// The record stores the font at zoom 1 (10) together with the source zoom (2). Pasting at zoom 3
// scales again: font 10×3 = 30 and size 33×3, 21×3 = 99×63.
void TestClipboard::pasteConvertsZoom()
{
    TQSLCard Source, Target;
    Source.resize(400, 300);
    Target.resize(400, 300);
    TQSLComponent *Text = Source.Items(Source.Add(qkText, true, 8, 8, 33, 21));
    Text->SetFont({QStringLiteral("Verdana"), 10, 0, 0});
    Source.ZoomIn(); // zoom 2: width 66, font 20
    QCOMPARE(Text->Width(), 66);
    QCOMPARE(Text->Font().Size, 20);
    Source.SelectComponent(0);
    Source.CopyToClipboard();
    const QByteArray B = ClipboardBytes();
    QCOMPARE(At32(B, 16), 10);
    QCOMPARE(At32(B, 24), 2);

    Target.ZoomIn();
    Target.ZoomIn(); // zoom 3
    // A paste must raise exactly one AfterAdded and one OnChange.
    int Added = 0, Changes = 0;
    Target.AfterAdded = [&](QObject *) { ++Added; };
    Target.OnChange = [&](QObject *) { ++Changes; };
    Target.PastFromClipboard();
    QCOMPARE(Added, 1);
    QCOMPARE(Changes, 1);
    TQSLComponent *Pasted = Target.SelectedItem();
    QVERIFY(Pasted);
    QCOMPARE(Pasted->Font().Size, 30);
    QCOMPARE(Pasted->size(), QSize(99, 63));
    QCOMPARE(Pasted->Zoom(), 3);
    QCOMPARE(Pasted->Tag, 0);
}

// Pastes ignore the source position (100, 120). Each copy lands at 8,8, and repeated pastes stack
// on the same spot instead of stepping.
void TestClipboard::pasteLandsOnTheFirstGridPoint()
{
    TQSLCard Card;
    Card.resize(400, 300);
    Card.Add(qkEllipse, true, 100, 120, 41, 33);
    Card.CopyToClipboard();
    Card.PastFromClipboard();
    Card.PastFromClipboard();
    QCOMPARE(Card.ItemCount(), 3);
    QCOMPARE(Card.Items(1)->geometry(), QRect(8, 8, 41, 33));
    QCOMPARE(Card.Items(2)->geometry(), QRect(8, 8, 41, 33));
    // The latest paste becomes the selection, so the earlier copy's handles are hidden.
    QCOMPARE(Card.ComponentIndex(), 2);
    QVERIFY(!Card.Items(1)->Node(0).Visible());
}

// Caption and font-name regions stay zero and the font size is 0 for a rectangle. Round-rect
// radius, fill style and second colour still survive the round trip, so those travel in the
// record's shared fields.
void TestClipboard::linesCarryOnlyCommonFields()
{
    TQSLCard Card;
    Card.resize(400, 300);
    TQSLComponent *Rect = Card.Items(Card.Add(qkRectangle, true, 8, 8, 41, 33));
    Rect->SetCaption(QStringLiteral("not carried"));
    Rect->SetBorderRoundRect(10);
    Rect->SetFillStyle(fsGradient);
    Rect->SetForeColor2(0x0000FF);
    Card.CopyToClipboard();
    const QByteArray B = ClipboardBytes();
    QCOMPARE(B.mid(61, 256), QByteArray(256, '\0'));
    QCOMPARE(B.mid(338, 101), QByteArray(101, '\0'));
    QCOMPARE(At32(B, 16), 0);
    Card.PastFromClipboard();
    TQSLComponent *Pasted = Card.SelectedItem();
    QVERIFY(Pasted->Caption().isEmpty());
    QCOMPARE(Pasted->BorderRoundRect(), 10);
    QCOMPARE(Pasted->FillStyle(), fsGradient);
    QCOMPARE(Pasted->ForeColor2(), TColor(0x0000FF));
}

// A picture is appended after the 450-byte record: 54 bytes plus 4 per pixel, so 12×9 gives 450 +
// 54 + 432 = 936. Offset 439 set to 1 means no picture follows.
void TestClipboard::imagesCarryTheirPicture()
{
    TQSLCard Card;
    Card.resize(400, 300);
    auto *Empty = static_cast<TQSLImage *>(Card.Items(Card.Add(qkImage, true, 8, 8, 41, 33)));
    Card.CopyToClipboard();
    QCOMPARE(ClipboardBytes().size(), 450);
    QCOMPARE(uint8_t(ClipboardBytes().at(439)), uint8_t(1));
    Card.PastFromClipboard();
    QVERIFY(static_cast<TQSLImage *>(Card.SelectedItem())->Empty());

    QImage Picture(12, 9, QImage::Format_RGB32);
    Picture.fill(qRgb(200, 10, 10));
    Empty->Picture().SetImage(Picture);
    Empty->SetTransparent(true);
    // The paste selected the copy, so the original, which now has a picture, is reselected before
    // copying again.
    Card.SelectComponent(0);
    Card.CopyToClipboard();
    QCOMPARE(ClipboardBytes().size(), 450 + 54 + 12 * 9 * 4);
    Card.PastFromClipboard();
    auto *Pasted = static_cast<TQSLImage *>(Card.SelectedItem());
    QVERIFY(!Pasted->Empty());
    QVERIFY(Pasted->Transparent());
    // The picture is compared after conversion to RGB32 because the stored format may differ from
    // the source.
    QCOMPARE(Pasted->Picture().Image().convertToFormat(QImage::Format_RGB32), Picture);
}

// Plain text lacks the private format, so the card reports an empty clipboard, and pasting adds
// nothing and raises no OnChange.
void TestClipboard::foreignContentPastesNothing()
{
    TQSLCard Card;
    Card.resize(400, 300);
    QGuiApplication::clipboard()->setText(QStringLiteral("text from another program"));
    QVERIFY(Card.Clipboard().IsEmpty());
    int Changes = 0;
    Card.OnChange = [&](QObject *) { ++Changes; };
    Card.PastFromClipboard();
    QCOMPARE(Card.ItemCount(), 0);
    QCOMPARE(Changes, 0);
    QGuiApplication::clipboard()->clear();
    QVERIFY(Card.Clipboard().IsEmpty());
}

// Each payload carries the private format, so the card sees a non-empty clipboard. Pasting must
// still throw EQSLException and leave the card without items. In the second payload, 439 is left
// at 0, so a picture is expected after the 450 bytes, and there is none.
void TestClipboard::damagedPrivateDataIsReported()
{
    TQSLCard Card;
    Card.resize(400, 300);
    const QList<QByteArray> Damaged{
        QByteArray(100, '\x05'),                                   // shorter than the record
        [] {                                                        // a picture promised, none there
            QByteArray B(450, '\0');
            B[56] = char(qkImage);
            B[24] = 1;
            return B;
        }(),
        [] {                                                        // zoom 0 would divide by zero
            QByteArray B(450, '\0');
            B[56] = char(qkText);
            B[439] = 1;
            return B;
        }(),
    };
    for (const QByteArray &Bytes : Damaged) {
        // setMimeData hands ownership of each QMimeData to the clipboard, so none is deleted here.
        auto *Mime = new QMimeData;
        Mime->setData(TQSLClipboard::MimeType(), Bytes);
        QGuiApplication::clipboard()->setMimeData(Mime);
        QVERIFY(!Card.Clipboard().IsEmpty());
        QVERIFY_THROWS_EXCEPTION(EQSLException, Card.PastFromClipboard());
        QCOMPARE(Card.ItemCount(), 0);
    }
}

// Compares the other process's output byte for byte with what ClipboardBytes saw locally.
void TestClipboard::otherProcessReadsOurCopy()
{
    if (Xclip().isEmpty())
        QSKIP("xclip is not installed");
    TQSLCard Card;
    Card.resize(400, 300);
    Card.Items(Card.Add(qkText, true, 8, 8, 41, 33))->SetCaption(QStringLiteral("Привет"));
    Card.CopyToClipboard();
    const QByteArray Expected = ClipboardBytes();

    // Our process must keep answering the display while the other one reads.
    QProcess Reader;
    Reader.start(Xclip(), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o"),
                           QStringLiteral("-t"), TQSLClipboard::MimeType()});
    // qWaitFor keeps running the event loop while it polls for up to 10 s, unlike a blocking wait
    // on the process.
    QVERIFY(QTest::qWaitFor([&] { return Reader.state() == QProcess::NotRunning; }, 10000));
    QCOMPARE(Reader.exitCode(), 0);
    QCOMPARE(Reader.readAllStandardOutput(), Expected);
}

// The hand-made record sets width 60, height 30, border width 3 at offset 8, zoom 2 and fore
// colour at 44, with 439 = 1 for no picture.
void TestClipboard::otherProcessesCopyIsPasted()
{
    if (Xclip().isEmpty())
        QSKIP("xclip is not installed");
    // Another designer's copy: a rectangle record made by hand.
    QByteArray Record(450, '\0');
    PutInt32(Record, 0, 60);
    PutInt32(Record, 4, 30);
    PutInt32(Record, 8, 3);
    PutInt32(Record, 24, 2);
    PutInt32(Record, 44, 0x00ABCDEF);
    Record[56] = char(qkRectangle);
    Record[439] = 1;
    // Clearing first means the later wait can succeed only once xclip's data is visible.
    QGuiApplication::clipboard()->clear();
    QTemporaryFile File;
    QVERIFY(File.open());
    File.write(Record);
    // Flushing makes the whole record reach the file before xclip reads it.
    File.flush();

    QProcess Writer;
    Writer.start(Xclip(), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i"),
                           QStringLiteral("-t"), TQSLClipboard::MimeType(), File.fileName()});
    QVERIFY(Writer.waitForFinished(10000)); // xclip stays behind to serve the selection
    TQSLCard Card;
    Card.resize(400, 300);
    // Polls up to 5 s until the card sees the private format served by xclip.
    QVERIFY(QTest::qWaitFor([&] { return !Card.Clipboard().IsEmpty(); }, 5000));
    Card.PastFromClipboard();
    QCOMPARE(Card.ItemCount(), 1);
    TQSLComponent *Pasted = Card.Items(0);
    QCOMPARE(Pasted->CompType(), uint8_t(qkRectangle));
    // Size 60×30 at zoom 2 becomes 30×15 at zoom 1; border width 3 is not scaled.
    QCOMPARE(Pasted->geometry(), QRect(8, 8, 30, 15)); // copied at zoom 2, pasted at zoom 1
    QCOMPARE(Pasted->BorderWidth(), 3);
    QCOMPARE(Pasted->ForeColor(), TColor(0x00ABCDEF));
    QGuiApplication::clipboard()->clear();
}

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
