/*
 * Prints a calibration page on plain paper with no printer offset. It builds the paper from the
 * settings, then draws a millimetre grid and two rulers. Over them go the bold reference lines at
 * Reference mm from the left and top edges, an instruction box and, when a label sheet is chosen,
 * its label outlines. Count and PageCount both equal Copies, and every page is painted the same,
 * so each page is one unit of progress. Refusal is always empty.
 */
#include "TPmCalibrationJob.h"

#include "TPmLayout.h"

#include <QFont>
#include <QPainter>

namespace {

constexpr double Ruler = 30; // where the rulers run, mm from the edges
const QColor Grid(200, 200, 200);

// The paper of the settings as it is, without the offset being measured; a
// page of the card's size is no paper to measure on, A4 stands in for it.
TPmLayout PaperLayout(const TPmSettings &Settings)
{
    // The offset is zeroed and Sheet, Centred and Start are reset, so that the lines land exactly
    // where the printer puts them.
    TPmSettings Paper = Settings;
    if (Paper.Paper == TPmSettings::ppCard)
        Paper.Paper = TPmSettings::ppA4;
    Paper.OffsetX = Paper.OffsetY = 0;
    Paper.Sheet = false;
    Paper.Centred = false;
    Paper.Start = 1;
    // The 1 × 1 mm card is never drawn; only the page size and, for a label sheet, the sheet's
    // label places are used.
    return TPmLayout(Paper, QSizeF(1, 1));
}

QFont Font(int Mm, bool Bold = false)
{
    QFont F(QStringLiteral("DejaVu Sans"));
    F.setPixelSize(Mm); // the painter's units are millimetres
    F.setBold(Bold);
    return F;
}

// Ticks every millimetre along one ruler, numbered every ten: the distance
// from the paper's edge.
void DrawRuler(QPainter &Painter, double Length, bool Across)
{
    Painter.setFont(Font(3));
    // Ticks run from 1 to just below the length, e.g. 1 to 209 on a 210 mm edge.
    for (int Mm = 1; Mm < int(Length); ++Mm) {
        const double Tick = Mm % 10 == 0 ? 5 : Mm % 5 == 0 ? 3.5 : 2;
        const QPointF From = Across ? QPointF(Mm, Ruler) : QPointF(Ruler, Mm);
        const QPointF To = Across ? QPointF(Mm, Ruler + Tick) : QPointF(Ruler + Tick, Mm);
        Painter.drawLine(From, To);
        // A number within 10 mm of the far edge is left out, e.g. on 210 mm the 200 is unlabelled.
        if (Mm % 10 == 0 && Mm + 10 < Length) {
            const QRectF Box = Across ? QRectF(Mm - 5, Ruler + 5.5, 10, 4) : QRectF(Ruler + 5.5, Mm - 2, 10, 4);
            Painter.drawText(Box, Across ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter, QString::number(Mm));
        }
    }
    Painter.drawLine(Across ? QLineF(0, Ruler, Length, Ruler) : QLineF(Ruler, 0, Ruler, Length));
}

} // namespace

int TPmCalibrationJob::Count(const TPmSettings &Settings) const
{
    return PageCount(Settings);
}

QString TPmCalibrationJob::Refusal(const TPmSettings &Settings) const
{
    Q_UNUSED(Settings);
    return {};
}

QPageLayout TPmCalibrationJob::PageLayout(const TPmSettings &Settings) const
{
    return PaperLayout(Settings).PageLayout();
}

int TPmCalibrationJob::PageCount(const TPmSettings &Settings) const
{
    return Settings.Copies;
}

int TPmCalibrationJob::PaintPage(QPainter &Painter, const TPmSettings &Settings, int Page)
{
    Q_UNUSED(Page);
    const TPmLayout Layout = PaperLayout(Settings);
    const QSizeF Paper = Layout.PageSize();
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing);
    // The grid: every 5 mm, darker every 10.
    for (int Mm = 5; Mm < int(Paper.width()) || Mm < int(Paper.height()); Mm += 5) {
        Painter.setPen(QPen(Mm % 10 == 0 ? Grid.darker(130) : Grid, Mm % 10 == 0 ? 0.2 : 0.1));
        if (Mm < Paper.width())
            Painter.drawLine(QLineF(Mm, 0, Mm, Paper.height()));
        if (Mm < Paper.height())
            Painter.drawLine(QLineF(0, Mm, Paper.width(), Mm));
    }
    Painter.setPen(QPen(Qt::black, 0.15));
    DrawRuler(Painter, Paper.width(), true);
    DrawRuler(Painter, Paper.height(), false);
    // The reference lines, each across the whole paper.
    Painter.setPen(QPen(Qt::black, 0.4));
    // The distance to enter is Reference minus what is measured: A = 21.5 mm gives an X offset of
    // 20 − 21.5 = −1.5 mm.
    Painter.drawLine(QLineF(Reference, 0, Reference, Paper.height()));
    Painter.drawLine(QLineF(0, Reference, Paper.width(), Reference));
    const QString Text =
        tr("Калибровочная страница. Она печатается без сдвига принтера.\n"
           "Линейкой измерьте расстояние от левого края бумаги до жирной вертикальной линии "
           "(она должна быть в %1 мм от края) — это A, и от верхнего края до жирной горизонтальной — "
           "это B. Введите сдвиг по X = %1 − A и сдвиг по Y = %1 − B. Например, A = 21,5 мм: сдвиг по X = −1,5 мм.\n"
           "Шкалы и сетка показывают расстояние от краёв бумаги в миллиметрах.")
            .arg(Reference);
    const QString Sheet = Settings.LabelSheet
                              ? tr("\nКонтуры этикеток листа «%1»: наложите страницу на лист этикеток "
                                   "и посмотрите на просвет, совпадают ли они.")
                                    .arg(Settings.LabelSheet->Name)
                              : QString();
    Painter.setFont(Font(4));
    // The box starts 15 mm inside where the rulers cross and leaves the same room on the right: on
    // 210 mm paper it is 210 − 60 − 15 = 135 mm wide.
    const QRectF Box(Ruler + 15, Ruler + 15, Paper.width() - 2 * Ruler - 15, 80);
    // The white fill, 2 mm wider on each side, hides the grid behind the text.
    Painter.fillRect(Box.adjusted(-2, -2, 2, 2), Qt::white);
    Painter.drawText(Box, Qt::TextWordWrap, Text + Sheet);
    // Over the text: the outlines are what is compared.
    if (Settings.LabelSheet) {
        Painter.setPen(QPen(QColor(0, 120, 215), 0.3));
        for (const QRectF &Label : Layout.Slots())
            Painter.drawRoundedRect(Label, Layout.Radius(), Layout.Radius());
    }
    Painter.restore();
    // One unit per page, so Done reaches Count, which is Copies.
    return 1;
}
