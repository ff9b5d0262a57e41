/*
 * Geometry and text for one sheet of labels. LabelRect places a label by its index, row by row,
 * from the first label's corner and the pitches. Problem runs its checks in a fixed order and
 * returns the first reason it finds. Summary and Caption give the text shown in lists. Lengths are
 * written through Mm, with a Russian decimal comma unless the interface language is English.
 */
#include "TPmSheet.h"

#include <QLocale>

#include <cmath>

namespace {

// Room for lengths given to a tenth or hundredth of a millimetre.
constexpr double Room = 1e-6;

// Lengths as the interface language writes them: "21,5" in Russian, "21.5" in English.
QString Mm(double Value)
{
    // Any language other than English uses Russian formatting. With six significant digits, 63.5
    // prints as "63,5".
    const bool English = QLocale().language() == QLocale::English;
    return QLocale(English ? QLocale::English : QLocale::Russian).toString(Value, 'g', 6);
}

bool Finite(double Value)
{
    return std::isfinite(Value);
}

} // namespace

QRectF TPmSheet::LabelRect(int Index) const
{
    // Guards against division by zero for a sheet not yet checked. With 3 columns, index 4 is
    // column 1, row 1, so the label starts at First + (PitchX, PitchY).
    const int C = Columns > 0 ? Columns : 1;
    return QRectF(First + QPointF((Index % C) * PitchX, (Index / C) * PitchY), Label);
}

QString TPmSheet::Problem() const
{
    if (Name.trimmed().isEmpty())
        return tr("У листа нет имени.");
    // Finiteness is checked first because NaN fails every comparison below and would pass them
    // silently.
    for (const double V : {Page.width(), Page.height(), Label.width(), Label.height(), First.x(), First.y(), PitchX,
                           PitchY, Radius})
        if (!Finite(V))
            return tr("Размеры листа «%1» должны быть числами.").arg(Name);
    if (Page.width() <= 0 || Page.height() <= 0 || Page.width() > MaxPage || Page.height() > MaxPage)
        return tr("Страница листа «%1» должна быть от 0 до %2 мм в ширину и в высоту.").arg(Name, Mm(MaxPage));
    if (Label.width() <= 0 || Label.height() <= 0)
        return tr("Этикетки листа «%1» должны иметь ширину и высоту больше нуля.").arg(Name);
    if (Columns < 1 || Rows < 1 || Columns > MaxLabels || Rows > MaxLabels)
        return tr("На листе «%1» должно быть от 1 до %2 столбцов и строк этикеток.").arg(Name).arg(MaxLabels);
    if (First.x() < 0 || First.y() < 0)
        return tr("Первая этикетка листа «%1» должна начинаться на листе, а не левее или выше его.").arg(Name);
    // Pitches are checked only where there is more than one column or row. Room lets a pitch of
    // 38.1 equal a label height of 38.1 despite rounding.
    if ((Columns > 1 && PitchX + Room < Label.width()) || (Rows > 1 && PitchY + Room < Label.height()))
        return tr("Этикетки листа «%1» налезают друг на друга: шаг по горизонтали должен быть не меньше "
                  "ширины этикетки (%2 мм), по вертикали — не меньше её высоты (%3 мм).")
            .arg(Name, Mm(Label.width()), Mm(Label.height()));
    // With pitches no smaller than the labels and First not negative, the last label reaches
    // furthest right and down. For A4-3x7, index 20 gives 7.21 + 2 × 66.04 + 63.5 = 202.79 ≤ 210
    // and 15.15 + 6 × 38.1 + 38.1 = 281.85 ≤ 297.
    const QRectF Last = LabelRect(Count() - 1);
    if (Last.right() > Page.width() + Room || Last.bottom() > Page.height() + Room)
        return tr("Этикетки листа «%1» не помещаются на странице %2 × %3 мм: последняя кончается в %4 мм "
                  "от левого края и в %5 мм от верхнего.")
            .arg(Name, Mm(Page.width()), Mm(Page.height()), Mm(Last.right()), Mm(Last.bottom()));
    // The radius may be at most half the smaller side: 19.05 mm for a 63.5 × 38.1 label.
    if (Radius < 0 || 2 * Radius > qMin(Label.width(), Label.height()) + Room)
        return tr("Радиус углов листа «%1» должен быть от 0 до половины меньшей стороны этикетки (%2 мм).")
            .arg(Name, Mm(qMin(Label.width(), Label.height()) / 2));
    return {};
}

QString TPmSheet::Summary() const
{
    return tr("%1 × %2 этикеток %3 × %4 мм на листе %5 × %6 мм")
        .arg(Columns)
        .arg(Rows)
        .arg(Mm(Label.width()), Mm(Label.height()), Mm(Page.width()), Mm(Page.height()));
}

QString TPmSheet::Caption() const
{
    // Built-in descriptions are translated in the catalogue's context, where they are marked. User
    // sheets have no description and show the summary.
    if (Description.isEmpty())
        return Summary();
    return QCoreApplication::translate("TPmSheetCatalogue", Description.toUtf8().constData());
}
