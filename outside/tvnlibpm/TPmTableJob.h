#pragma once

#include "TPmJob.h"

#include <QStringList>

class QAbstractItemModel;

// A table handed over by the table editor: every row of its model, with the
// given column captions or the model's own headers, on sheets of paper.
class TPmTableJob : public TPmJob
{
public:
    TPmTableJob(const QAbstractItemModel &Model, const QStringList &Captions);

    bool HasCardLayout() const override { return false; }
    int Count(const TPmSettings &) const override { return 1; }
    bool Paint(QPrinter &Printer, const TPmSettings &Settings, const TPmProgress &Progress = {}) override;

private:
    QString FHtml;
};
