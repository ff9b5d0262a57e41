#include "TPrintShopPdf.h"

#include "TPdfCompactor.h"
#include "TPdfFontTags.h"
#include "TPdfPageBoxes.h"
#include "PictureFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

TPrintShopPdf::TPrintShopPdf(QSize CardSize, double Dpi, double BleedMm, bool CropMarks)
    : FCardSize(CardSize)
    , FDpi(Dpi)
    , FBleedMm(BleedMm)
    , FCropMarks(CropMarks)
{
}

QRectF TPrintShopPdf::TrimBox() const
{
    const double Edge = MarkRoom() + Points(FBleedMm);
    return {Edge, Edge, FCardSize.width() * 72.0 / FDpi, FCardSize.height() * 72.0 / FDpi};
}

QRectF TPrintShopPdf::BleedBox() const
{
    const double Bleed = Points(FBleedMm);
    return TrimBox().adjusted(-Bleed, -Bleed, Bleed, Bleed);
}

QRectF TPrintShopPdf::MediaBox() const
{
    const double Room = MarkRoom();
    return BleedBox().adjusted(-Room, -Room, Room, Room);
}

void TPrintShopPdf::DrawCropMarks(QPainter &Painter) const
{
    // In points from the page's top left; the trim box is symmetric on the
    // page, so its corners are the same from the top as from the bottom.
    const QRectF Trim = TrimBox();
    const double Near = Points(FBleedMm + MarkGapMm);
    const double Far = Near + Points(MarkLengthMm);
    QPen Pen(Qt::black, 0.25);
    Pen.setCapStyle(Qt::FlatCap);
    Painter.setPen(Pen);
    for (const double X : {Trim.left(), Trim.right()}) {
        const double Out = X == Trim.left() ? -1.0 : 1.0;
        for (const double Y : {Trim.top(), Trim.bottom()}) {
            const double Down = Y == Trim.top() ? -1.0 : 1.0;
            // Along the trim line that runs across the page, and the one that runs down it.
            Painter.drawLine(QPointF(X + Out * Near, Y), QPointF(X + Out * Far, Y));
            Painter.drawLine(QPointF(X, Y + Down * Near), QPointF(X, Y + Down * Far));
        }
    }
}

bool TPrintShopPdf::Write(const std::function<void(QPainter &, double Bleed)> &Paint, const QString &FileName,
                          QString &Error) const
{
    const QRectF Media = MediaBox();
    QBuffer Document;
    Document.open(QIODevice::WriteOnly);
    {
        QPdfWriter Writer(&Document);
        Writer.setCreator(QStringLiteral("Kardolan"));
        // Qt's pages are whole points: the page is drawn on the next larger
        // one, at its bottom left, and its exact MediaBox is set afterwards.
        const QSize Whole(int(std::ceil(Media.width() - 1e-9)), int(std::ceil(Media.height() - 1e-9)));
        Writer.setPageSize(QPageSize(Whole, QString(), QPageSize::ExactMatch));
        Writer.setPageMargins(QMarginsF());
        // Device units of the screen's size, so fonts and pens are as on screen.
        const int Resolution = int(std::lround(FDpi));
        Writer.setResolution(Resolution);
        QPainter Painter;
        if (!Painter.begin(&Writer)) {
            Error = QCoreApplication::translate("TPrintShopPdf", "Файловая ошибка");
            return false;
        }
        // Pictures keep their pixels: stored without JPEG.
        Painter.setRenderHint(QPainter::LosslessImageRendering);
        const double Unit = Resolution / 72.0;
        Painter.scale(Unit, Unit);
        Painter.translate(0, Whole.height() - Media.height());
        if (FCropMarks)
            DrawCropMarks(Painter);
        const QRectF Trim = TrimBox();
        Painter.translate(Trim.left(), Trim.top());
        Painter.scale(72.0 / FDpi, 72.0 / FDpi);
        const double Bleed = BleedPixels();
        Painter.setClipRect(QRectF(-Bleed, -Bleed, FCardSize.width() + 2 * Bleed, FCardSize.height() + 2 * Bleed));
        Paint(Painter, Bleed);
        if (!Painter.end()) {
            Error = QCoreApplication::translate("TPrintShopPdf", "Файловая ошибка");
            return false;
        }
    }
    QByteArray Bytes = Document.data();
    if (!TPdfCompactor::Apply(Bytes, Error) || !TPdfFontTags::Apply(Bytes, Error) || !TPdfPageBoxes(Media, BleedBox(), TrimBox()).Apply(Bytes, Error))
        return false;
    return WritePictureFile(FileName, Bytes, Error, &TSafeFile::EndsWithPdfTrailer);
}
