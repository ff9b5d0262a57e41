#pragma once

// One line per compared figure, the same in every benchmark, so that runs can
// be compared with grep:
//   RATIO <what>: <figure> <unit> / <baseline> <unit> (<baseline name>) = <ratio> [goal <= <goal>: met|missed]
// A goal of 0 prints no goal. Lower ratios are better unless HigherIsBetter.

#include <cstdio>

inline void PrintRatio(const char *What, double Figure, const char *BaselineName, double Baseline,
                       const char *Unit, double Goal = 0, bool HigherIsBetter = false)
{
    const double Ratio = Baseline > 0 ? Figure / Baseline : 0;
    std::printf("RATIO %s: %.3f %s / %.3f %s (%s) = %.3f", What, Figure, Unit, Baseline, Unit, BaselineName, Ratio);
    if (Goal > 0) {
        const bool Met = HigherIsBetter ? Ratio >= Goal : Ratio <= Goal;
        std::printf(" [goal %s %.2f: %s]", HigherIsBetter ? ">=" : "<=", Goal, Met ? "met" : "missed");
    }
    std::printf("\n");
    std::fflush(stdout);
}
