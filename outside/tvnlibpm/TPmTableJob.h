#pragma once

#include "TPmJob.h"

#include <QCoreApplication>
#include <QStringList>

#include <memory>

class QAbstractItemModel;
class QTextDocument;

// A table handed over by the table editor: every row of its model, with the
// given column captions or the model's own headers, on sheets of paper.
class TPmTableJob : public TPmJob
{
    Q_DECLARE_TR_FUNCTIONS(TPmTableJob)

public:
    TPmTableJob(const QAbstractItemModel &Model, const QStringList &Captions);
    ~TPmTableJob() override;

    bool HasCardLayout() const override { return false; }
    // Pages, every copy's.
    int Count(const TPmSettings &Settings) const override { return PageCount(Settings); }
    QString Refusal(const TPmSettings &Settings) const override;
    QPageLayout PageLayout(const TPmSettings &Settings) const override;
    int PageCount(const TPmSettings &Settings) const override;
    int PaintPage(QPainter &Painter, const TPmSettings &Settings, int Page) override;

private:
    // The table laid out on the room within the margins, in screen pixels.
    QTextDocument &Document(const TPmSettings &Settings) const;
    QSizeF Room(const TPmSettings &Settings) const;

    QString FHtml;
    mutable std::unique_ptr<QTextDocument> FDocument;
};
