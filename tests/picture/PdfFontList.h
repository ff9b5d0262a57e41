// The fonts of a PDF as a reader lists them: poppler's "pdffonts".
#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

struct TPdfFont
{
    QString Name;
    bool Embedded = false;
    bool Subset = false; // the name carries a subset tag ("ABCDEF+")
};

// Every font of the document; empty when pdffonts cannot read it.
inline QList<TPdfFont> ReadPdfFonts(const QString &Pdf)
{
    QProcess Fonts;
    Fonts.start(QStringLiteral("pdffonts"), {Pdf});
    QList<TPdfFont> List;
    if (!Fonts.waitForFinished(30000) || Fonts.exitCode() != 0)
        return List;
    const QStringList Lines = QString::fromUtf8(Fonts.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &Line : Lines.mid(2)) {
        // name, type (one or two words), encoding, emb, sub, uni, object, generation
        const QStringList Columns = Line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (Columns.size() < 7)
            continue;
        List.append({Columns.first(), Columns.at(Columns.size() - 5) == QLatin1String("yes"),
                     Columns.at(Columns.size() - 4) == QLatin1String("yes")});
    }
    return List;
}

// Why the document's fonts are not all embedded as tagged subsets; empty
// when they are and there is at least one.
inline QString UntaggedFonts(const QString &Pdf)
{
    const QList<TPdfFont> Fonts = ReadPdfFonts(Pdf);
    if (Fonts.isEmpty())
        return QStringLiteral("pdffonts lists no font");
    QStringList Wrong;
    for (const TPdfFont &Font : Fonts)
        if (!Font.Embedded || !Font.Subset || Font.Name.size() < 8 || Font.Name.at(6) != QLatin1Char('+'))
            Wrong << Font.Name;
    return Wrong.isEmpty() ? QString() : QStringLiteral("not tagged subsets: ") + Wrong.join(QStringLiteral(", "));
}
