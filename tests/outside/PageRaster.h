// Pages of a PDF as pictures (pdftoppm) and what is inked on them, for
// positions measured in millimetres from the paper's top left corner.
#pragma once

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QString>

#include <utility>

// Page (from 1) at Dpi, written as Prefix.png on the way; null on failure.
inline QImage RasterPdf(const QString &Pdf, int Page, double Dpi, const QString &Prefix)
{
    QProcess Tool;
    Tool.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-f"), QString::number(Page),
                QStringLiteral("-l"), QString::number(Page), QStringLiteral("-singlefile"), QStringLiteral("-png"), Pdf,
                Prefix});
    if (!Tool.waitForFinished(60000) || Tool.exitCode() != 0)
        return {};
    return QImage(Prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Whether the pixel at a point is darker than paper; outside the page: no.
inline bool InkedAt(const QImage &Page, double Xmm, double Ymm, double PerMm)
{
    const QPoint P(int(Xmm * PerMm), int(Ymm * PerMm));
    if (!Page.rect().contains(P))
        return false;
    const QColor C = Page.pixelColor(P);
    return qMin(C.red(), qMin(C.green(), C.blue())) < 235;
}

// The inked run that starts at or after FromMm along a row (Across) or a
// column through AtMm: where it begins and ends in mm; {-1, -1} when none.
inline std::pair<double, double> InkedRun(const QImage &Page, bool Across, double FromMm, double AtMm, double PerMm)
{
    const int Length = Across ? Page.width() : Page.height();
    const auto At = [&](int i) {
        const double Mm = (i + 0.5) / PerMm;
        return Across ? InkedAt(Page, Mm, AtMm, PerMm) : InkedAt(Page, AtMm, Mm, PerMm);
    };
    int First = qMax(0, int(FromMm * PerMm));
    while (First < Length && !At(First))
        ++First;
    if (First == Length)
        return {-1, -1};
    int End = First;
    while (End < Length && At(End))
        ++End;
    return {First / PerMm, End / PerMm};
}
