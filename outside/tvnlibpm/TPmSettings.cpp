#include "TPmSettings.h"

#include <QSettings>
#include <QStringList>

#include <cmath>

namespace {

using PmValues::MaxCount;
using PmValues::MaxLength;
using PmValues::MaxOffset;
using PmValues::ReadCount;

bool ReadLength(const QString &Text, double Limit, double &Value)
{
    return PmValues::ReadNumber(Text, -Limit, Limit, Value);
}

QString OffsetKey(const QString &Printer)
{
    // Printer names may hold '/', which QSettings reads as a group separator.
    return QStringLiteral("Offsets/") + QString::fromLatin1(Printer.isEmpty() ? QByteArray("pdf") : Printer.toUtf8().toHex());
}

} // namespace

QSettings TPmSettings::Store()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tervani"), QStringLiteral("tvnpmw"));
}

bool TPmSettings::Apply(const QString &Name, const QString &Value, QString &Error)
{
    const QString V = Value.trimmed();
    const QString Key = Name.trimmed().toLower();
    bool Ok = true;
    if (Key == u"printer") {
        Printer = V.compare(u"pdf", Qt::CaseInsensitive) == 0 ? QString() : V;
    } else if (Key == u"pdf") {
        PdfFile = V;
    } else if (Key == u"paper") {
        const QString P = V.toLower();
        Ok = P == u"card" || P == u"a4" || P == u"letter";
        if (Ok)
            Paper = P == u"a4" ? ppA4 : P == u"letter" ? ppLetter : ppCard;
    } else if (Key == u"orientation") {
        Ok = V == u"portrait" || V == u"landscape";
        Landscape = V == u"landscape";
    } else if (Key == u"layout") {
        Ok = V == u"single" || V == u"sheet";
        Sheet = V == u"sheet";
    } else if (Key == u"margin") {
        Ok = ReadLength(V, MaxLength, Margin) && Margin >= 0;
    } else if (Key == u"gap") {
        Ok = ReadLength(V, MaxLength, Gap) && Gap >= 0;
    } else if (Key == u"start") {
        Ok = ReadCount(V, Start);
    } else if (Key == u"copies") {
        Ok = ReadCount(V, Copies);
    } else if (Key == u"cutmarks") {
        Ok = V == u"0" || V == u"1";
        CutMarks = V == u"1";
    } else if (Key == u"duplex") {
        const QString D = V.toLower();
        Ok = D == u"long" || D == u"short" || D == u"passes";
        if (Ok)
            Duplex = D == u"long" ? dxLong : D == u"short" ? dxShort : dxTwoPass;
    } else if (Key == u"back") {
        BackFile = V;
        Ok = !V.isEmpty();
    } else if (Key == u"offsetx") {
        Ok = ReadLength(V, MaxOffset, OffsetX);
    } else if (Key == u"offsety") {
        Ok = ReadLength(V, MaxOffset, OffsetY);
    } else {
        Error = QStringLiteral("Неизвестный параметр печати «%1».").arg(Name);
        return false;
    }
    if (!Ok)
        Error = QStringLiteral("Недопустимое значение «%1» параметра печати «%2».").arg(Value, Key);
    return Ok;
}

bool TPmSettings::ApplyText(const QString &Text, QString &Error)
{
    const QStringList Lines = Text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString Line : Lines) {
        Line = Line.trimmed();
        if (Line.isEmpty())
            continue;
        const qsizetype Equals = Line.indexOf(QLatin1Char('='));
        if (Equals <= 0) {
            Error = QStringLiteral("Параметр печати «%1» должен иметь вид имя=значение.").arg(Line);
            return false;
        }
        if (!Apply(Line.left(Equals), Line.mid(Equals + 1), Error))
            return false;
    }
    return true;
}

void TPmSettings::Load(QSettings &Settings)
{
    const TPmSettings Defaults;
    Printer = Settings.value(QStringLiteral("Printer"), Defaults.Printer).toString();
    PdfFile = Settings.value(QStringLiteral("PdfFile"), Defaults.PdfFile).toString();
    Paper = TPaper(qBound(0, Settings.value(QStringLiteral("Paper"), int(Defaults.Paper)).toInt(), int(ppLetter)));
    Landscape = Settings.value(QStringLiteral("Landscape"), Defaults.Landscape).toBool();
    Sheet = Settings.value(QStringLiteral("Sheet"), Defaults.Sheet).toBool();
    Margin = qBound(0.0, Settings.value(QStringLiteral("Margin"), Defaults.Margin).toDouble(), MaxLength);
    Gap = qBound(0.0, Settings.value(QStringLiteral("Gap"), Defaults.Gap).toDouble(), MaxLength);
    Start = qBound(1, Settings.value(QStringLiteral("Start"), Defaults.Start).toInt(), MaxCount);
    CutMarks = Settings.value(QStringLiteral("CutMarks"), Defaults.CutMarks).toBool();
    Copies = qBound(1, Settings.value(QStringLiteral("Copies"), Defaults.Copies).toInt(), MaxCount);
    Duplex = TDuplex(qBound(0, Settings.value(QStringLiteral("Duplex"), int(Defaults.Duplex)).toInt(), int(dxTwoPass)));
    LoadOffset(Settings);
}

void TPmSettings::LoadOffset(QSettings &Settings)
{
    const QString Key = OffsetKey(Printer);
    OffsetX = qBound(-MaxOffset, Settings.value(Key + QStringLiteral("/X"), 0.0).toDouble(), MaxOffset);
    OffsetY = qBound(-MaxOffset, Settings.value(Key + QStringLiteral("/Y"), 0.0).toDouble(), MaxOffset);
}

void TPmSettings::Save(QSettings &Settings) const
{
    Settings.setValue(QStringLiteral("Printer"), Printer);
    Settings.setValue(QStringLiteral("PdfFile"), PdfFile);
    Settings.setValue(QStringLiteral("Paper"), int(Paper));
    Settings.setValue(QStringLiteral("Landscape"), Landscape);
    Settings.setValue(QStringLiteral("Sheet"), Sheet);
    Settings.setValue(QStringLiteral("Margin"), Margin);
    Settings.setValue(QStringLiteral("Gap"), Gap);
    Settings.setValue(QStringLiteral("Start"), Start);
    Settings.setValue(QStringLiteral("CutMarks"), CutMarks);
    Settings.setValue(QStringLiteral("Copies"), Copies);
    Settings.setValue(QStringLiteral("Duplex"), int(Duplex));
    const QString Key = OffsetKey(Printer);
    Settings.setValue(Key + QStringLiteral("/X"), OffsetX);
    Settings.setValue(Key + QStringLiteral("/Y"), OffsetY);
}
