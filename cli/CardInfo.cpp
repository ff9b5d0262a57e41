/*
 * Turns a card stream into JSON: the header first, then the background picture when the header
 * says there is one, then each component record in file order. Geometry is rescaled from the
 * stream's pixels per inch to the screen's vertical DPI, so the numbers match what the designer
 * shows. Pictures follow their owners in the stream and are read as they come, so reading must
 * keep step with the stream whatever goes into the JSON.
 */
#include "CardInfo.h"

#include "EQSLException.h"
#include "QSLTypes.h"
#include "TCardStream.h"

#include <QJsonArray>

namespace {

// Only a picture's size and bit depth go out, never its pixels.
QJsonValue PictureInfo(const TBmpImage &Bmp)
{
    return QJsonObject{{QStringLiteral("width"), Bmp.Image.width()},
                       {QStringLiteral("height"), Bmp.Image.height()},
                       {QStringLiteral("bitDepth"), Bmp.BitDepth}};
}

// Colours go out as plain integers, widened to qint64.
qint64 Colour(TColor Value)
{
    return static_cast<qint64>(Value);
}

} // namespace

QJsonObject CardInfo(QIODevice &Stream)
{
    TCardStreamReader Reader(Stream);
    const TCardHeader Header = Reader.ReadHeader();
    // Zero or a negative pixels per inch would give no usable scale, so the stream is treated as
    // damaged.
    if (Header.PixelsPerInch <= 0)
        throw EQSLException(EQSLException::DamagedFormat());
    // Scale is screen DPI over stream PPI: a card saved at 300 ppi on a 96 dpi screen gets 0.32,
    // so a width of 1500 becomes about 480, rounded as ScaleToScreen rounds.
    const double Scale = ScreenDpiY() / Header.PixelsPerInch;

    // Only the card's own width and height are clamped at zero; component geometry below is not.
    // The background picture is read here, before any record, because it comes right after the
    // header.
    QJsonObject Card{
        {QStringLiteral("version"), Header.Version},
        {QStringLiteral("ppi"), Header.PixelsPerInch},
        {QStringLiteral("width"), qMax(0, ScaleToScreen(Header.Width, Scale))},
        {QStringLiteral("height"), qMax(0, ScaleToScreen(Header.Height, Scale))},
        {QStringLiteral("color"), Colour(Header.Color)},
        {QStringLiteral("border"), Header.Border},
        {QStringLiteral("stretch"), Header.Stretch},
        {QStringLiteral("picture"), Header.PictureEmpty ? QJsonValue() : PictureInfo(Reader.ReadPicture())},
    };

    QJsonArray Components;
    TComponentRecord R;
    // NextRecord is given the header's version, so each record is read as that version stores it;
    // it returns false after the last record.
    while (Reader.NextRecord(R, Header.Version)) {
        QJsonValue Picture;
        // An image record's picture follows it in the stream and is read before the kind check, so
        // the reader stays in step.
        if (R.Kind == qkImage && !R.Empty)
            Picture = PictureInfo(Reader.ReadPicture());
        if (R.Kind < qkText || R.Kind > qkEllipse)
            continue; // the designer skips unknown kinds
        // A borderWidth of zero or less goes out as 1, and rotateDegree is taken modulo 360: 450
        // becomes 90, while -30 stays -30 under the C++ remainder.
        Components.append(QJsonObject{
            {QStringLiteral("kind"), R.Kind},
            {QStringLiteral("caption"), R.Caption},
            {QStringLiteral("fieldName"), R.FieldName},
            {QStringLiteral("fontName"), R.FontName},
            {QStringLiteral("fontSize"), R.FontSize},
            {QStringLiteral("fontStyle"), R.FontStyle},
            {QStringLiteral("fontColor"), Colour(R.FontColor)},
            {QStringLiteral("left"), ScaleToScreen(R.Left, Scale)},
            {QStringLiteral("top"), ScaleToScreen(R.Top, Scale)},
            {QStringLiteral("width"), ScaleToScreen(R.Width, Scale)},
            {QStringLiteral("height"), ScaleToScreen(R.Height, Scale)},
            {QStringLiteral("offsetShadowX"), R.OffsetShadowX},
            {QStringLiteral("offsetShadowY"), R.OffsetShadowY},
            {QStringLiteral("interval"), R.Interval},
            {QStringLiteral("noGrouping"), R.NoGrouping},
            {QStringLiteral("hAligment"), R.HAligment},
            {QStringLiteral("vAligment"), R.VAligment},
            {QStringLiteral("lineStyle"), R.LineStyle},
            {QStringLiteral("borderWidth"), R.BorderWidth <= 0 ? 1 : R.BorderWidth},
            {QStringLiteral("rotateDegree"), R.RotateDegree % 360},
            {QStringLiteral("borderRoundRect"), R.BorderRoundRect},
            {QStringLiteral("foreColor2"), Colour(R.ForeColor2)},
            {QStringLiteral("shadowColor"), Colour(R.ShadowColor)},
            {QStringLiteral("borderColor"), Colour(R.BorderColor)},
            {QStringLiteral("foreColor"), Colour(R.ForeColor)},
            {QStringLiteral("border"), R.Border},
            {QStringLiteral("stretch"), R.Stretch},
            {QStringLiteral("transparent"), R.Transparent},
            {QStringLiteral("empty"), R.Empty},
            {QStringLiteral("isIcon"), R.IsIcon},
            {QStringLiteral("autoSize"), R.AutoSize},
            {QStringLiteral("shadow"), R.Shadow},
            {QStringLiteral("fillStyle"), R.FillStyle},
            {QStringLiteral("gradientDirection"), R.GradientDirection},
            {QStringLiteral("picture"), Picture},
        });
    }
    Card.insert(QStringLiteral("components"), Components);
    return Card;
}
