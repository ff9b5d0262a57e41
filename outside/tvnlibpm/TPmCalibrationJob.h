#pragma once

#include <QCoreApplication>

#include "TPmJob.h"

// The calibration page: a millimetre grid, rulers and two reference lines at
// a known distance from the paper's edges, printed on plain paper without the
// printer's offset. How far the lines land from where they belong is the
// offset to enter; with a label sheet chosen, its labels' outlines show over
// a real sheet held against the light.
class TPmCalibrationJob : public TPmJob
{
    Q_DECLARE_TR_FUNCTIONS(TPmCalibrationJob)

public:
    // The reference lines, from the left and the top edge of the paper.
    static constexpr double Reference = 20;

    bool HasCardLayout() const override { return false; }
    int Count(const TPmSettings &Settings) const override;
    QString Refusal(const TPmSettings &Settings) const override;
    QPageLayout PageLayout(const TPmSettings &Settings) const override;
    int PageCount(const TPmSettings &Settings) const override;
    int PaintPage(QPainter &Painter, const TPmSettings &Settings, int Page) override;
};
