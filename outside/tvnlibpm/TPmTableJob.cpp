#include "TPmTableJob.h"

#include "EQSLException.h"

#include <QAbstractItemModel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTextDocument>

TPmTableJob::TPmTableJob(const QAbstractItemModel &Model, const QStringList &Captions)
{
    // The rows are copied now: the caller's dataset may change after the call.
    FHtml = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><tr>");
    for (int c = 0; c < Model.columnCount(); ++c) {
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

bool TPmTableJob::Paint(QPrinter &Printer, const TPmSettings &Settings, const TPmProgress &Progress)
{
    // A table goes on sheets; the card's own size means nothing here.
    const QPageSize Paper(Settings.Paper == TPmSettings::ppLetter ? QPageSize::Letter : QPageSize::A4);
    const QMarginsF Margins(Settings.Margin, Settings.Margin, Settings.Margin, Settings.Margin);
    Printer.setFullPage(false);
    Printer.setPageLayout(QPageLayout(Paper, Settings.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      Margins, QPageLayout::Millimeter));
    Printer.setCopyCount(Settings.Copies);
    QTextDocument Document;
    Document.setHtml(FHtml);
    Document.print(&Printer);
    if (Printer.printerState() == QPrinter::Error)
        throw EQSLException(QStringLiteral("Печать таблицы не удалась: устройство вывода сообщило об ошибке."));
    return !Progress || Progress(1, 1);
}
