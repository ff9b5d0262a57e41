/*
 * Holds the built-in sheets and the user's own. The built-in list is built once and shared. The
 * constructor reads the user's JSON file: valid entries go to FOwn, and invalid or duplicate ones
 * go to FUnread unchanged. A file that cannot be read at all sets FDamaged, and Write then refuses
 * to write. Keep and Remove change a copy of FOwn, write the whole file, and replace FOwn only
 * after the write succeeds. Names are matched through Key, which trims and case-folds them.
 */
#include "TPmSheetCatalogue.h"

#include "TSafeFileDevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {

constexpr double Inch = 25.4;
const QSizeF A4(210, 297);
// Letter paper is 215.9 × 279.4 mm.
const QSizeF Letter(8.5 * Inch, 11 * Inch);

TPmSheet Sheet(const char *Name, const char *Description, QSizeF Page, QSizeF Label, int Columns, int Rows,
               QPointF First, double PitchX, double PitchY, double Radius)
{
    // Names are Latin-1; descriptions are UTF-8 because they hold Cyrillic.
    return {QString::fromLatin1(Name), QString::fromUtf8(Description), Page, Label, Columns, Rows, First, PitchX,
            PitchY, Radius};
}

QList<TPmSheet> MakeBuiltIn()
{
    // The geometries of the common sheets as the shops print them on the box.
    return {
        Sheet("A4-2x7", QT_TRANSLATE_NOOP("TPmSheetCatalogue", "QSL-наклейки 99,1 × 38,1 мм, 14 на листе A4"), A4, {99.1, 38.1}, 2, 7, {4.65, 15.15}, 101.6,
              38.1, 2),
        Sheet("A4-3x7", QT_TRANSLATE_NOOP("TPmSheetCatalogue", "QSL-наклейки 63,5 × 38,1 мм, 21 на листе A4"), A4, {63.5, 38.1}, 3, 7, {7.21, 15.15}, 66.04,
              38.1, 2),
        Sheet("A4-3x7-70", QT_TRANSLATE_NOOP("TPmSheetCatalogue", "Наклейки 70 × 42,3 мм без полей, 21 на листе A4"), A4, {70, 42.3}, 3, 7, {0, 0.45}, 70, 42.3,
              0),
        Sheet("A4-3x8", QT_TRANSLATE_NOOP("TPmSheetCatalogue", "QSL-наклейки 63,5 × 33,9 мм, 24 на листе A4"), A4, {63.5, 33.9}, 3, 8, {7.21, 12.9}, 66.04,
              33.9, 2),
        Sheet("A4-3x8-70", QT_TRANSLATE_NOOP("TPmSheetCatalogue", "Наклейки 70 × 37 мм без полей, 24 на листе A4"), A4, {70, 37}, 3, 8, {0, 0.5}, 70, 37, 0),
        Sheet("A4-2x8", QT_TRANSLATE_NOOP("TPmSheetCatalogue", "QSL-наклейки 99,1 × 33,9 мм, 16 на листе A4"), A4, {99.1, 33.9}, 2, 8, {4.65, 12.9}, 101.6,
              33.9, 2),
        Sheet("Letter-3x10", QT_TRANSLATE_NOOP("TPmSheetCatalogue", "Наклейки 2 5/8 × 1 дюйм (66,7 × 25,4 мм), 30 на листе Letter"), Letter,
              {2.625 * Inch, 1 * Inch}, 3, 10, {0.1875 * Inch, 0.5 * Inch}, 2.75 * Inch, 1 * Inch, 0.0625 * Inch),
        Sheet("Letter-2x10", QT_TRANSLATE_NOOP("TPmSheetCatalogue", "Наклейки 4 × 1 дюйм (101,6 × 25,4 мм), 20 на листе Letter"), Letter, {4 * Inch, 1 * Inch},
              2, 10, {0.15625 * Inch, 0.5 * Inch}, 4.1875 * Inch, 1 * Inch, 0.0625 * Inch),
        Sheet("Letter-2x5", QT_TRANSLATE_NOOP("TPmSheetCatalogue", "Наклейки 4 × 2 дюйма (101,6 × 50,8 мм), 10 на листе Letter"), Letter, {4 * Inch, 2 * Inch},
              2, 5, {0.15625 * Inch, 0.5 * Inch}, 4.1875 * Inch, 2 * Inch, 0.0625 * Inch),
        Sheet("A4-A6x4", QT_TRANSLATE_NOOP("TPmSheetCatalogue", "Открытки A6 105 × 148,5 мм, 4 на листе A4 с перфорацией"), A4, {105, 148.5}, 2, 2, {0, 0},
              105, 148.5, 0),
        Sheet("Letter-postcard-x4", QT_TRANSLATE_NOOP("TPmSheetCatalogue", "Открытки 4,25 × 5,5 дюйма (108 × 139,7 мм), 4 на листе Letter"), Letter,
              {4.25 * Inch, 5.5 * Inch}, 2, 2, {0, 0}, 4.25 * Inch, 5.5 * Inch, 0),
    };
}

// Writes the geometry under the same keys FromJson reads; the description is not written.
QJsonObject ToJson(const TPmSheet &S)
{
    return {{QStringLiteral("name"), S.Name},           {QStringLiteral("pageWidth"), S.Page.width()},
            {QStringLiteral("pageHeight"), S.Page.height()}, {QStringLiteral("labelWidth"), S.Label.width()},
            {QStringLiteral("labelHeight"), S.Label.height()}, {QStringLiteral("columns"), S.Columns},
            {QStringLiteral("rows"), S.Rows},           {QStringLiteral("left"), S.First.x()},
            {QStringLiteral("top"), S.First.y()},       {QStringLiteral("pitchX"), S.PitchX},
            {QStringLiteral("pitchY"), S.PitchY},       {QStringLiteral("radius"), S.Radius}};
}

// A sheet from an entry of the file; the reason when it is none.
QString FromJson(const QJsonValue &Entry, TPmSheet &S)
{
    if (!Entry.isObject())
        return TPmSheetCatalogue::tr("Запись не является описанием листа.");
    const QJsonObject O = Entry.toObject();
    if (!O.value(QStringLiteral("name")).isString())
        return TPmSheetCatalogue::tr("Запись без имени листа.");
    S.Name = O.value(QStringLiteral("name")).toString().trimmed();
    // The nine lengths and the column count must all be JSON numbers, so a quoted "3" is refused.
    // Rows is read separately below.
    double V[10];
    const char *Keys[10] = {"pageWidth", "pageHeight", "labelWidth", "labelHeight", "left",
                            "top",       "pitchX",     "pitchY",     "radius",      "columns"};
    for (int i = 0; i < 10; ++i) {
        const QJsonValue Value = O.value(QLatin1String(Keys[i]));
        if (!Value.isDouble())
            return TPmSheetCatalogue::tr("Лист «%1»: нет числа «%2».").arg(S.Name, QLatin1String(Keys[i]));
        V[i] = Value.toDouble();
    }
    const QJsonValue Rows = O.value(QStringLiteral("rows"));
    if (!Rows.isDouble())
        return TPmSheetCatalogue::tr("Лист «%1»: нет числа «rows».").arg(S.Name);
    // Counts beyond the bounds become 0 and are refused by Problem.
    const auto Count = [](double D) { return D >= 1 && D <= TPmSheet::MaxLabels && D == int(D) ? int(D) : 0; };
    // Count turns 2.5 or 101 into 0 and 3 into 3, so Problem refuses out-of-range counts.
    S.Page = {V[0], V[1]};
    S.Label = {V[2], V[3]};
    S.First = {V[4], V[5]};
    S.PitchX = V[6];
    S.PitchY = V[7];
    S.Radius = V[8];
    S.Columns = Count(V[9]);
    S.Rows = Count(Rows.toDouble());
    // Own sheets carry no description, so Caption shows their summary.
    S.Description.clear();
    // An empty result means the entry is a valid sheet.
    return S.Problem();
}

QString Key(const QString &Name)
{
    return Name.trimmed().toCaseFolded();
}

} // namespace

const QList<TPmSheet> &TPmSheetCatalogue::BuiltIn()
{
    // Built on the first call and shared after that.
    static const QList<TPmSheet> Sheets = MakeBuiltIn();
    return Sheets;
}

QString TPmSheetCatalogue::DefaultFile()
{
    // Beside the print manager's settings (Tervani/tvnpmw.ini).
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Tervani/tvnpmw.sheets.json"));
}

TPmSheetCatalogue::TPmSheetCatalogue(const QString &FileName)
    : FFile(FileName)
{
    QFile File(FFile);
    // A missing file means no own sheets, no problem and no damage, so the first Keep creates the
    // file.
    if (!File.exists())
        return;
    // Marks the file as damaged, so Write refuses and returns this message.
    const auto Damaged = [this](const QString &Why) {
        FDamaged = true;
        FProblem = tr("Файл своих листов %1 не прочитан: %2. Свои листы из него не загружены, а сам файл "
                      "не будет перезаписан, пока его не исправят или не удалят.")
                       .arg(QDir::toNativeSeparators(FFile), Why);
    };
    if (!File.open(QIODevice::ReadOnly)) {
        Damaged(SystemReason(File.errorString()));
        return;
    }
    QJsonParseError Error;
    const QJsonDocument Document = QJsonDocument::fromJson(File.readAll(), &Error);
    if (Error.error != QJsonParseError::NoError) {
        Damaged(tr("ошибка в позиции %1 (%2)").arg(Error.offset).arg(Error.errorString()));
        return;
    }
    // The top level must be an object holding a "sheets" array. For a document whose top level is
    // an array, object() is empty and this test fails.
    if (!Document.object().value(QStringLiteral("sheets")).isArray()) {
        Damaged(tr("в нём нет списка листов «sheets»"));
        return;
    }
    QStringList Skipped;
    for (const QJsonValue &Entry : Document.object().value(QStringLiteral("sheets")).toArray()) {
        TPmSheet S;
        QString Why = FromJson(Entry, S);
        // Find here searches the built-ins and the entries accepted so far, so the first entry of
        // a name wins. Later entries with the same name, or with a built-in's name, go to FUnread.
        if (Why.isEmpty() && (IsBuiltIn(S.Name) || Find(S.Name)))
            Why = tr("Лист «%1»: такое имя уже занято.").arg(S.Name);
        if (Why.isEmpty()) {
            FOwn << S;
        } else {
            // The raw entry is kept, not the parsed sheet, so it is written back exactly as read.
            FUnread << Entry;
            Skipped << Why;
        }
    }
    // Skipped entries do not mark the file damaged; it can still be written, and they are written
    // back with it.
    if (!Skipped.isEmpty())
        FProblem = tr("В файле своих листов %1 пропущены записи (они сохранятся в файле как есть). %2")
                       .arg(QDir::toNativeSeparators(FFile), Skipped.join(QLatin1Char(' ')));
}

std::optional<TPmSheet> TPmSheetCatalogue::Find(const QString &Name) const
{
    // A linear search over a fresh list of built-ins followed by own sheets.
    for (const TPmSheet &S : All())
        if (Key(S.Name) == Key(Name))
            return S;
    return std::nullopt;
}

bool TPmSheetCatalogue::IsBuiltIn(const QString &Name)
{
    for (const TPmSheet &S : BuiltIn())
        if (Key(S.Name) == Key(Name))
            return true;
    return false;
}

bool TPmSheetCatalogue::Keep(const TPmSheet &Sheet, QString &Error)
{
    if (Error = Sheet.Problem(); !Error.isEmpty())
        return false;
    if (IsBuiltIn(Sheet.Name)) {
        Error = tr("Лист «%1» есть среди готовых листов; дайте своему листу другое имя.").arg(Sheet.Name);
        return false;
    }
    // Works on a copy, so a failed write leaves FOwn unchanged.
    QList<TPmSheet> Own = FOwn;
    TPmSheet Kept = Sheet;
    Kept.Name = Sheet.Name.trimmed();
    Kept.Description.clear();
    const auto Same = std::find_if(Own.begin(), Own.end(), [&](const TPmSheet &S) { return Key(S.Name) == Key(Kept.Name); });
    // A replaced sheet keeps its place in the list; a new one goes to the end.
    if (Same != Own.end())
        *Same = Kept;
    else
        Own << Kept;
    if (!Write(Own, Error))
        return false;
    FOwn = Own;
    return true;
}

bool TPmSheetCatalogue::Remove(const QString &Name, QString &Error)
{
    QList<TPmSheet> Own = FOwn;
    // The file is rewritten even when no sheet had that name.
    Own.removeIf([&](const TPmSheet &S) { return Key(S.Name) == Key(Name); });
    if (!Write(Own, Error))
        return false;
    FOwn = Own;
    return true;
}

bool TPmSheetCatalogue::Write(const QList<TPmSheet> &Own, QString &Error) const
{
    // A damaged file is never written; the error is the reason it could not be read.
    if (FDamaged) {
        Error = FProblem;
        return false;
    }
    QJsonArray Sheets;
    for (const TPmSheet &S : Own)
        Sheets << ToJson(S);
    // Unread entries always follow the own sheets, so after a write they sit at the end of the
    // file.
    for (const QJsonValue &Entry : FUnread)
        Sheets << Entry;
    if (!QDir().mkpath(QFileInfo(FFile).absolutePath())) {
        Error = tr("Не удалось создать папку %1.").arg(QDir::toNativeSeparators(QFileInfo(FFile).absolutePath()));
        return false;
    }
    QString Reason;
    if (!TSafeFileDevice::WriteFile(FFile, QJsonDocument(QJsonObject{{QStringLiteral("sheets"), Sheets}}).toJson(),
                                    &Reason)) {
        Error = tr("Не удалось записать файл %1. %2").arg(QDir::toNativeSeparators(FFile), Reason);
        return false;
    }
    return true;
}
