/*
 * Reads, checks, loads and stores the print settings. Apply validates one name=value pair and
 * writes it into the matching field, and ApplyText feeds the lines of a text to Apply one by one.
 * Load reads the remembered choices from QSettings, falls back to the member defaults and clamps
 * every number into the shared bounds, and Save writes them back. Calibration offsets are stored
 * per printer under a key built from the printer's name, so they have to be read after Printer is
 * set; Load does this by calling LoadOffset last.
 */
#include "TPmSettings.h"

#include "TPmSheetCatalogue.h"

#include <QSettings>
#include <QStringList>

#include <cmath>

namespace {

using PmValues::MaxCount;
using PmValues::MaxLength;
using PmValues::MaxOffset;
using PmValues::ReadCount;

// The range is symmetric, from -Limit to Limit, so callers that need a value of zero or more check
// it themselves: a margin of "-5" passes here but fails the Margin >= 0 test.
bool ReadLength(const QString &Text, double Limit, double &Value)
{
    return PmValues::ReadNumber(Text, -Limit, Limit, Value);
}

bool ReadFlag(const QString &Text, bool &Value)
{
    // Only the exact texts "0" and "1" count; "true" or "yes" are refused, and Value is left
    // untouched when the text is refused.
    if (Text != u"0" && Text != u"1")
        return false;
    Value = Text == u"1";
    return true;
}

// PDF output (an empty printer) gets the group "pdf". Any other name becomes the hex of its UTF-8
// bytes, which holds only 0-9 and a-f, so it can never be "pdf" and never holds a '/'.
QString OffsetKey(const QString &Printer)
{
    // Printer names may hold '/', which QSettings reads as a group separator.
    return QStringLiteral("Offsets/") + QString::fromLatin1(Printer.isEmpty() ? QByteArray("pdf") : Printer.toUtf8().toHex());
}

} // namespace

QSettings TPmSettings::Store()
{
    // An INI file in the user's scope under fixed organisation and application names; each call
    // opens the same file.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tervani"), QStringLiteral("tvnpmw"));
}

bool TPmSettings::Apply(const QString &Name, const QString &Value, QString &Error)
{
    // The value and the name are trimmed and the name is lowercased, so " Paper = A4 " is
    // accepted. Paper and duplex values are also lowercased, but orientation and layout values are
    // compared as written.
    const QString V = Value.trimmed();
    const QString Key = Name.trimmed().toLower();
    bool Ok = true;
    if (Key == u"printer") {
        // "pdf" in any case clears Printer, and IsPdf then selects file output.
        Printer = V.compare(u"pdf", Qt::CaseInsensitive) == 0 ? QString() : V;
    } else if (Key == u"pdf") {
        PdfFile = V;
    } else if (Key == u"paper") {
        const QString P = V.toLower();
        Ok = P == u"card" || P == u"a4" || P == u"letter";
        // The field is assigned only for a valid value, so a bad paper name leaves the previous
        // paper.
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
        // "gap" sets both directions. In a settings text a later "gapx" or "gapy" line overrides
        // one of them, so the order of lines matters.
        Ok = ReadLength(V, MaxLength, GapX) && GapX >= 0;
        GapY = GapX;
    } else if (Key == u"gapx") {
        Ok = ReadLength(V, MaxLength, GapX) && GapX >= 0;
    } else if (Key == u"gapy") {
        Ok = ReadLength(V, MaxLength, GapY) && GapY >= 0;
    } else if (Key == u"centre") {
        Ok = ReadFlag(V, Centred);
    } else if (Key == u"fit") {
        Ok = ReadFlag(V, FitToLabel);
    } else if (Key == u"calibration") {
        Ok = ReadFlag(V, Calibration);
    } else if (Key == u"sheettype") {
        // Returns at once, because clearing the sheet cannot fail.
        if (V.isEmpty() || V == u"none") {
            LabelSheet.reset();
            return true;
        }
        // Builds a catalogue on each call, which reads the user's sheets file. Find ignores case
        // and the spaces around the name. On a miss, LabelSheet is left empty and a message of its
        // own is returned.
        const TPmSheetCatalogue Catalogue;
        LabelSheet = Catalogue.Find(V);
        if (!LabelSheet) {
            Error = tr("Нет листа «%1» ни среди готовых, ни среди своих.").arg(V);
            return false;
        }
    } else if (Key == u"start") {
        Ok = ReadCount(V, Start);
    } else if (Key == u"copies") {
        Ok = ReadCount(V, Copies);
    } else if (Key == u"cutmarks") {
        Ok = ReadFlag(V, CutMarks);
    } else if (Key == u"duplex") {
        const QString D = V.toLower();
        Ok = D == u"long" || D == u"short" || D == u"passes";
        if (Ok)
            Duplex = D == u"long" ? dxLong : D == u"short" ? dxShort : dxTwoPass;
    } else if (Key == u"back") {
        // BackFile is assigned even when empty, and an empty value is then reported as an error.
        BackFile = V;
        Ok = !V.isEmpty();
    } else if (Key == u"offsetx") {
        Ok = ReadLength(V, MaxOffset, OffsetX);
    } else if (Key == u"offsety") {
        Ok = ReadLength(V, MaxOffset, OffsetY);
    } else {
        // The unknown-name message quotes Name as given, while the bad-value message below quotes
        // the trimmed, lowercased key and the original value.
        Error = tr("Неизвестный параметр печати «%1».").arg(Name);
        return false;
    }
    if (!Ok)
        Error = tr("Недопустимое значение «%1» параметра печати «%2».").arg(Value, Key);
    return Ok;
}

bool TPmSettings::ApplyText(const QString &Text, QString &Error)
{
    // Splits on '\n' only; the trimming below removes a '\r' left by CRLF text and skips lines of
    // spaces.
    const QStringList Lines = Text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString Line : Lines) {
        Line = Line.trimmed();
        if (Line.isEmpty())
            continue;
        const qsizetype Equals = Line.indexOf(QLatin1Char('='));
        // -1 (no '=') and 0 (nothing before it) are both refused, so "=5" fails. Only the first
        // '=' splits, so "pdf=a=b.pdf" gives the name "pdf" and the value "a=b.pdf". "copies="
        // reaches Apply with an empty value.
        if (Equals <= 0) {
            Error = tr("Параметр печати «%1» должен иметь вид имя=значение.").arg(Line);
            return false;
        }
        // Fields set by earlier lines keep their new values when a later line fails.
        if (!Apply(Line.left(Equals), Line.mid(Equals + 1), Error))
            return false;
    }
    return true;
}

void TPmSettings::Load(QSettings &Settings)
{
    // A default-constructed struct, so every fallback equals the member initialisers.
    const TPmSettings Defaults;
    Printer = Settings.value(QStringLiteral("Printer"), Defaults.Printer).toString();
    PdfFile = Settings.value(QStringLiteral("PdfFile"), Defaults.PdfFile).toString();
    // A stored index out of range is clamped: 7 becomes ppLetter, and -1 becomes ppCard.
    Paper = TPaper(qBound(0, Settings.value(QStringLiteral("Paper"), int(Defaults.Paper)).toInt(), int(ppLetter)));
    Landscape = Settings.value(QStringLiteral("Landscape"), Defaults.Landscape).toBool();
    Sheet = Settings.value(QStringLiteral("Sheet"), Defaults.Sheet).toBool();
    Margin = qBound(0.0, Settings.value(QStringLiteral("Margin"), Defaults.Margin).toDouble(), MaxLength);
    // One gap for both directions before there were two.
    const double Gap = Settings.value(QStringLiteral("Gap"), Defaults.GapX).toDouble();
    // The old single "Gap" key, when present, is the fallback for both directions; Save removes
    // it, so after one save only GapX and GapY are left.
    GapX = qBound(0.0, Settings.value(QStringLiteral("GapX"), Gap).toDouble(), MaxLength);
    GapY = qBound(0.0, Settings.value(QStringLiteral("GapY"), Gap).toDouble(), MaxLength);
    Centred = Settings.value(QStringLiteral("Centred"), Defaults.Centred).toBool();
    FitToLabel = Settings.value(QStringLiteral("FitToLabel"), Defaults.FitToLabel).toBool();
    // A sheet of the user's that is gone leaves the paper chosen before it.
    LabelSheet = TPmSheetCatalogue().Find(Settings.value(QStringLiteral("SheetType")).toString());
    // Start and Copies are kept within 1..MaxCount.
    Start = qBound(1, Settings.value(QStringLiteral("Start"), Defaults.Start).toInt(), MaxCount);
    CutMarks = Settings.value(QStringLiteral("CutMarks"), Defaults.CutMarks).toBool();
    Copies = qBound(1, Settings.value(QStringLiteral("Copies"), Defaults.Copies).toInt(), MaxCount);
    Duplex = TDuplex(qBound(0, Settings.value(QStringLiteral("Duplex"), int(Defaults.Duplex)).toInt(), int(dxTwoPass)));
    // Must come after Printer is read, because the offset key is built from it.
    LoadOffset(Settings);
}

void TPmSettings::LoadOffset(QSettings &Settings)
{
    const QString Key = OffsetKey(Printer);
    // A printer without stored offsets gets 0, 0; stored values are clamped to ±MaxOffset.
    OffsetX = qBound(-MaxOffset, Settings.value(Key + QStringLiteral("/X"), 0.0).toDouble(), MaxOffset);
    OffsetY = qBound(-MaxOffset, Settings.value(Key + QStringLiteral("/Y"), 0.0).toDouble(), MaxOffset);
}

// Calibration and BackFile are not written: they belong to one job.
void TPmSettings::Save(QSettings &Settings) const
{
    Settings.setValue(QStringLiteral("Printer"), Printer);
    Settings.setValue(QStringLiteral("PdfFile"), PdfFile);
    Settings.setValue(QStringLiteral("Paper"), int(Paper));
    Settings.setValue(QStringLiteral("Landscape"), Landscape);
    Settings.setValue(QStringLiteral("Sheet"), Sheet);
    Settings.setValue(QStringLiteral("Margin"), Margin);
    Settings.remove(QStringLiteral("Gap"));
    Settings.setValue(QStringLiteral("GapX"), GapX);
    Settings.setValue(QStringLiteral("GapY"), GapY);
    Settings.setValue(QStringLiteral("Centred"), Centred);
    Settings.setValue(QStringLiteral("FitToLabel"), FitToLabel);
    // Only the sheet's name is stored, or an empty string when there is no sheet.
    Settings.setValue(QStringLiteral("SheetType"), LabelSheet ? LabelSheet->Name : QString());
    Settings.setValue(QStringLiteral("Start"), Start);
    Settings.setValue(QStringLiteral("CutMarks"), CutMarks);
    Settings.setValue(QStringLiteral("Copies"), Copies);
    Settings.setValue(QStringLiteral("Duplex"), int(Duplex));
    // Only the current printer's offsets are written; those stored for other printers are left as
    // they are.
    const QString Key = OffsetKey(Printer);
    Settings.setValue(Key + QStringLiteral("/X"), OffsetX);
    Settings.setValue(Key + QStringLiteral("/Y"), OffsetY);
}
