/*
 * Drives a job onto a printer. It refuses the settings first, then sets a full-page layout and
 * scales each page to millimetres. It paints the pages in order, summing the units each page
 * returns for the progress callback.
 */
#include "TPmJob.h"

#include "EQSLException.h"
#include "TPmSides.h"

#include <QPainter>
#include <QPrinter>

QString TPmJob::PageNote(const TPmSettings &Settings, int Page) const
{
    if (!TwoSided())
        return {};
    const int Pages = PageCount(Settings);
    // A two-sided job has a front and a back per sheet, so the sheets are half the pages.
    return TPmSides(Settings.Duplex, Pages / 2, true).Page(Page).Back ? tr("оборотная сторона")
                                                                       : tr("лицевая сторона");
}

bool TPmJob::Paint(QPrinter &Printer, const TPmSettings &Settings, const TPmProgress &Progress)
{
    if (const QString Why = Refusal(Settings); !Why.isEmpty())
        throw EQSLException(Why);
    // Full page makes the origin the paper's corner rather than the printable area.
    Printer.setFullPage(true);
    Printer.setPageLayout(PageLayout(Settings));
    QPainter Painter;
    if (!Painter.begin(&Printer))
        throw EQSLException(tr("Не удалось создать файл %1.").arg(Printer.outputFileName()));
    // Pictures keep their pixels: no JPEG in the PDF.
    Painter.setRenderHint(QPainter::LosslessImageRendering);
    // E.g. 600 dpi gives about 23.6 dots per millimetre.
    const double DotsPerMm = Printer.resolution() / 25.4;
    const int Pages = PageCount(Settings);
    const int Total = Count(Settings);
    int Done = 0;
    for (int Page = 0; Page < Pages; ++Page) {
        if (Page > 0)
            Printer.newPage();
        // Each page starts from the unscaled painter, so the scale never compounds.
        Painter.save();
        Painter.scale(DotsPerMm, DotsPerMm);
        Done += PaintPage(Painter, Settings, Page);
        Painter.restore();
        if (Progress && !Progress(Done, Total)) {
            Painter.end();
            return false;
        }
    }
    if (!Painter.end())
        throw EQSLException(tr("Печать не завершена: устройство вывода сообщило об ошибке."));
    return true;
}
