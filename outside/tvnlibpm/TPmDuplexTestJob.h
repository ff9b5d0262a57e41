#pragma once

#include "TPmJob.h"

#include <QCoreApplication>
#include <QRectF>

// A sheet that shows how a printer turns the paper: an arrow on the front,
// and on the back an arrow placed where the chosen way of turning puts the
// back of the front's arrow. Held against the light, the two arrows cover
// each other when the choice fits the printer; otherwise the back's arrow
// shows where the paper really went.
class TPmDuplexTestJob : public TPmJob
{
    Q_DECLARE_TR_FUNCTIONS(TPmDuplexTestJob)

public:
    // The box of the front's arrow, in millimetres from the page's corner:
    // off the centre both ways, so that every wrong turn moves it.
    static QRectF FrontArrow(const QSizeF &Page);

    bool TwoSided() const override { return true; }
    bool HasCardLayout() const override { return false; }
    int Count(const TPmSettings &) const override { return 2; }
    QString Refusal(const TPmSettings &) const override { return {}; }
    QPageLayout PageLayout(const TPmSettings &Settings) const override;
    int PageCount(const TPmSettings &Settings) const override;
    int PaintPage(QPainter &Painter, const TPmSettings &Settings, int Page) override;
};
