#pragma once

#include "KPictureExport.h"

#include <QCoreApplication>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

// A PDF for a print shop: one page whose TrimBox is the card at its exact
// size, whose BleedBox reaches the bleed beyond it on every side and whose
// MediaBox leaves room for crop marks outside the bleed. A shop's software
// takes the cut from the trim box and the safe margin from the bleed box.
class KPICTURE_EXPORT TPrintShopPdf
{
public:
    static constexpr double DefaultBleedMm = 3.0;
    static constexpr double MaxBleedMm = 20.0;
    // Crop marks begin this far beyond the bleed box, so no trace of them is
    // left on a card cut a little off, and run on for MarkLengthMm.
    static constexpr double MarkGapMm = 1.0;
    static constexpr double MarkLengthMm = 5.0;

    // The export dialog's file type.
    static QString Filter() { return QCoreApplication::translate("TPrintShopPdf", "PDF для типографии (*.pdf)"); }

    // CardSize in card pixels at Dpi dots per inch.
    TPrintShopPdf(QSize CardSize, double Dpi, double BleedMm, bool CropMarks);

    // The boxes in PDF points, origin at the bottom left of the page.
    QRectF MediaBox() const;
    QRectF BleedBox() const;
    QRectF TrimBox() const;
    // The bleed in card pixels.
    double BleedPixels() const { return FBleedMm / 25.4 * FDpi; }

    // Draws the page and writes it to FileName through the safe writer.
    // Paint draws the card with its origin at the trim box's top left, in
    // card pixels, continuing its background and what touches its edges by
    // Bleed pixels; it is clipped to the bleed box. False with an
    // Error when the file cannot be written.
    bool Write(const std::function<void(QPainter &, double Bleed)> &Paint, const QString &FileName,
               QString &Error) const;

private:
    double Points(double Mm) const { return Mm * 72.0 / 25.4; }
    // The room between the bleed box and the page's edge, in points.
    double MarkRoom() const { return FCropMarks ? Points(MarkGapMm + MarkLengthMm) : 0.0; }
    void DrawCropMarks(QPainter &Painter) const;

    QSize FCardSize;
    double FDpi;
    double FBleedMm;
    bool FCropMarks;
};
