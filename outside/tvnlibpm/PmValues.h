// The print manager's bounds and the readers of its values, header only:
// kardolan-cli checks its arguments with them before it loads the library.
#pragma once

#include <QString>

#include <cmath>

namespace PmValues {

// Lengths in mm (margin, gap), the calibration's offsets in mm, counts of cards.
constexpr double MaxLength = 500;
constexpr double MaxOffset = 50;
constexpr int MaxCount = 9999;

// A finite number from Min to Max, with a point or a comma; "nan" and "inf"
// are no lengths.
inline bool ReadNumber(const QString &Text, double Min, double Max, double &Value)
{
    bool Ok = false;
    const double V = QString(Text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&Ok);
    if (!Ok || !std::isfinite(V) || V < Min || V > Max)
        return false;
    Value = V;
    return true;
}

// A count of cards from 1 to MaxCount.
inline bool ReadCount(const QString &Text, int &Value)
{
    bool Ok = false;
    const int V = Text.toInt(&Ok);
    if (!Ok || V < 1 || V > MaxCount)
        return false;
    Value = V;
    return true;
}

} // namespace PmValues
