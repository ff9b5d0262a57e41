// The page boxes of a PDF as a print shop's software reads them: poppler's
// "pdfinfo -box", in points with the origin at the bottom left.
#pragma once

#include <QMap>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>

// Boxes by name ("MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox") of
// page Page; empty when pdfinfo cannot read the file.
inline QMap<QString, QRectF> ReadPdfBoxes(const QString &Pdf, int Page = 1)
{
    QProcess Info;
    const QString Number = QString::number(Page);
    Info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-box"), QStringLiteral("-f"), Number, QStringLiteral("-l"),
                                           Number, Pdf});
    QMap<QString, QRectF> Boxes;
    if (!Info.waitForFinished(30000) || Info.exitCode() != 0)
        return Boxes;
    static const QRegularExpression Line(
        QStringLiteral("^(?:Page\\s+\\d+\\s+)?(\\w+Box):\\s+(\\S+)\\s+(\\S+)\\s+(\\S+)\\s+(\\S+)\\s*$"),
        QRegularExpression::MultilineOption);
    for (auto Match = Line.globalMatch(QString::fromUtf8(Info.readAllStandardOutput())); Match.hasNext();) {
        const auto M = Match.next();
        const double X0 = M.captured(2).toDouble(), Y0 = M.captured(3).toDouble();
        Boxes.insert(M.captured(1), QRectF(X0, Y0, M.captured(4).toDouble() - X0, M.captured(5).toDouble() - Y0));
    }
    return Boxes;
}
