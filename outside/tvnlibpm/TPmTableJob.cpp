/*
 * Prints a model's rows as one HTML table on A4 or Letter sheets. The escaped HTML is built once
 * in the constructor. Document lays it out lazily in a QTextDocument sized to the room inside the
 * margins, in screen pixels. PageCount and PaintPage both page through that layout, and PaintPage
 * scales the pixels back to millimetres.
 */
#include "TPmTableJob.h"

#include "QSLTypes.h"

#include <QAbstractItemModel>
#include <QPageSize>
#include <QPainter>
#include <QTextDocument>

TPmTableJob::TPmTableJob(const QAbstractItemModel &Model, const QStringList &Captions)
{
    // The rows are copied now: the caller's dataset may change after the call.
    FHtml = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><tr>");
    for (int c = 0; c < Model.columnCount(); ++c) {
        // A caption given for column c wins; columns past the end of Captions fall back to the
        // model's horizontal header.
        const QString Caption = c < Captions.size() ? Captions.at(c) : Model.headerData(c, Qt::Horizontal).toString();
        FHtml += QStringLiteral("<th>%1</th>").arg(Caption.toHtmlEscaped());
    }
    FHtml += QStringLiteral("</tr>");
    for (int r = 0; r < Model.rowCount(); ++r) {
        FHtml += QStringLiteral("<tr>");
        for (int c = 0; c < Model.columnCount(); ++c)
            FHtml += QStringLiteral("<td>%1</td>").arg(Model.index(r, c).data().toString().toHtmlEscaped());
        FHtml += QStringLiteral("</tr>");
    }
    FHtml += QStringLiteral("</table>");
}

TPmTableJob::~TPmTableJob() = default;

QPageLayout TPmTableJob::PageLayout(const TPmSettings &Settings) const
{
    // A table goes on sheets; the card's own size means A4.
    return QPageLayout(QPageSize(Settings.Paper == TPmSettings::ppLetter ? QPageSize::Letter : QPageSize::A4),
                       Settings.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}

QSizeF TPmTableJob::Room(const TPmSettings &Settings) const
{
    const QSizeF Paper = PageLayout(Settings).fullRect(QPageLayout::Millimeter).size();
    // The margin comes off both sides: A4 portrait with 10 mm margins leaves 190 by 277 mm.
    // Landscape turns the page first, since fullRect follows the orientation.
    return Paper - QSizeF(2 * Settings.Margin, 2 * Settings.Margin);
}

QString TPmTableJob::Refusal(const TPmSettings &Settings) const
{
    if (Room(Settings).width() < 20 || Room(Settings).height() < 20)
        return tr("Поля %1 мм не оставляют на листе места для таблицы.").arg(Settings.Margin);
    return {};
}

QTextDocument &TPmTableJob::Document(const TPmSettings &Settings) const
{
    const QSizeF Mm = Room(Settings);
    const QSizeF Pixels(Mm.width() * ScreenDpiX() / 25.4, Mm.height() * ScreenDpiY() / 25.4);
    // The document is built once from FHtml and kept. When the settings change, only its page size
    // is reset, which lays the table out on new pages.
    if (!FDocument) {
        FDocument = std::make_unique<QTextDocument>();
        FDocument->setHtml(FHtml);
    }
    if (FDocument->pageSize() != Pixels)
        FDocument->setPageSize(Pixels);
    return *FDocument;
}

int TPmTableJob::PageCount(const TPmSettings &Settings) const
{
    if (!Refusal(Settings).isEmpty())
        return 0;
    // Each copy repeats the whole table, so 3 document pages and 2 copies give 6 job pages.
    return Document(Settings).pageCount() * Settings.Copies;
}

int TPmTableJob::PaintPage(QPainter &Painter, const TPmSettings &Settings, int Page)
{
    QTextDocument &Table = Document(Settings);
    const QSizeF Size = Table.pageSize();
    // Job page 4 of a 3-page table is document page 1 of the second copy.
    const int Own = Page % Table.pageCount();
    Painter.save();
    Painter.translate(Settings.Margin, Settings.Margin);
    Painter.scale(25.4 / ScreenDpiX(), 25.4 / ScreenDpiY());
    const QRectF Shown(0, Own * Size.height(), Size.width(), Size.height());
    // drawContents clips to Shown in document coordinates, so this page's top is shifted up to the
    // painter's origin.
    Painter.translate(0, -Shown.top());
    Table.drawContents(&Painter, Shown);
    Painter.restore();
    return 1;
}
