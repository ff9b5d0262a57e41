/*
 * Gathers the print options of a command line into FSettings, a key=value map seeded with defaults
 * for the print manager's settings. Take consumes one option at a time and checks its value. Check
 * looks at the whole set once taking is done. SetBack adds the back file once it is known, and
 * SettingsText writes the map out as lines. FGiven records which options were named, so that Check
 * and SetBack can refuse combinations.
 */
#include "TPrintOptions.h"

#include "PmValues.h"
#include "TPmSheetCatalogue.h"

#include <QFileInfo>
#include <QPageSize>
#include <QSizeF>

using namespace Qt::StringLiterals;
using PmValues::MaxCount;
using PmValues::MaxLength;
using PmValues::MaxOffset;

// Defaults are PDF output, card-sized paper, portrait, a single card and a 10 mm margin, and
// FMargin starts at the same 10. offsetx and offsety are set only by --offset.
TPrintOptions::TPrintOptions()
    : FSettings{{u"printer"_s, u"pdf"_s},        {u"pdf"_s, {}},       {u"paper"_s, u"card"_s},
                {u"orientation"_s, u"portrait"_s}, {u"layout"_s, u"single"_s}, {u"margin"_s, u"10"_s},
                {u"gap"_s, u"0"_s},              {u"start"_s, u"1"_s}, {u"cutmarks"_s, u"0"_s},
                {u"copies"_s, u"1"_s},           {u"centre"_s, u"0"_s}, {u"sheettype"_s, u"none"_s},
                {u"fit"_s, u"0"_s},              {u"duplex"_s, u"long"_s}}
{
}

bool TPrintOptions::Take(const QStringList &Args, int &I)
{
    const QString &Arg = Args.at(I);
    static const QStringList WithValue{u"--pdf"_s,    u"--printer"_s, u"--offset"_s, u"--paper"_s,
                                       u"--margin"_s, u"--gap"_s,     u"--gap-x"_s,  u"--gap-y"_s,
                                       u"--start"_s,  u"--copies"_s,  u"--sheet-type"_s, u"--duplex"_s};
    static const QStringList Flags{u"--landscape"_s, u"--sheet"_s, u"--cut-marks"_s, u"--center"_s, u"--fit-label"_s};
    if (!WithValue.contains(Arg) && !Flags.contains(Arg))
        return false;
    // A valued option given as the last argument has no value.
    if (WithValue.contains(Arg) && I + 1 >= Args.size())
        throw TError{tr("%1: не указано значение.").arg(Arg)};
    FGiven << Arg;
    if (Arg == u"--pdf") {
        // Stored absolute, which is the form PdfFile returns.
        FSettings[u"pdf"_s] = QFileInfo(Args.at(++I)).absoluteFilePath();
        FTarget = true;
    } else if (Arg == u"--printer") {
        FSettings[u"printer"_s] = Args.at(++I);
        FTarget = true;
    } else if (Arg == u"--landscape") {
        FSettings[u"orientation"_s] = u"landscape"_s;
        FLandscape = true;
    } else if (Arg == u"--sheet") {
        FSettings[u"layout"_s] = u"sheet"_s;
        FSheet = true;
    } else if (Arg == u"--cut-marks") {
        FSettings[u"cutmarks"_s] = u"1"_s;
        FCutMarks = true;
    } else if (Arg == u"--offset") {
        const QString &Value = Args.at(++I);
        // For example, --offset 2.5,-1 sets offsetx to 2.5 and offsety to -1. Each must lie within
        // ±MaxOffset, and anything other than exactly two parts is refused.
        const QStringList XY = Value.split(QLatin1Char(','));
        double X = 0, Y = 0;
        if (XY.size() != 2 || !PmValues::ReadNumber(XY.at(0), -MaxOffset, MaxOffset, X)
            || !PmValues::ReadNumber(XY.at(1), -MaxOffset, MaxOffset, Y))
            throw TError{tr("--offset принимает X,Y в миллиметрах, каждое от −%1 до %1, а не «%2».").arg(MaxOffset).arg(
                Value)};
        FSettings[u"offsetx"_s] = QString::number(X);
        FSettings[u"offsety"_s] = QString::number(Y);
    } else if (Arg == u"--paper") {
        // Lower-cased, so A4 and a4 are alike; the message quotes the value as it was typed.
        const QString Paper = Args.at(++I).toLower();
        if (Paper != u"card" && Paper != u"a4" && Paper != u"letter")
            throw TError{tr("--paper принимает card, a4 или letter, а не «%1».").arg(Args.at(I))};
        FSettings[u"paper"_s] = Paper;
    } else if (Arg == u"--center") {
        FSettings[u"centre"_s] = u"1"_s;
    } else if (Arg == u"--fit-label") {
        FSettings[u"fit"_s] = u"1"_s;
    } else if (Arg == u"--sheet-type") {
        const TPmSheetCatalogue Catalogue;
        // Any problem the catalogue had in loading is added to the message, since it may explain
        // why the name was not found.
        const std::optional<TPmSheet> Sheet = Catalogue.Find(Args.at(++I));
        if (!Sheet)
            throw TError{tr("--sheet-type: нет листа «%1». Список листов выводит kardolan-cli print --list-sheets.%2").arg(
                Args.at(I), Catalogue.Problem().isEmpty() ? QString() : u"\n"_s + Catalogue.Problem())};
        FSettings[u"sheettype"_s] = Sheet->Name;
    } else if (Arg == u"--duplex") {
        const QString Duplex = Args.at(++I).toLower();
        if (Duplex != u"long" && Duplex != u"short" && Duplex != u"passes")
            throw TError{tr("--duplex принимает long, short или passes, а не «%1».").arg(Args.at(I))};
        FSettings[u"duplex"_s] = Duplex;
    } else if (Arg == u"--margin" || Arg.startsWith(u"--gap")) {
        double Length = 0;
        if (!PmValues::ReadNumber(Args.at(++I), 0, MaxLength, Length))
            throw TError{tr("%1 принимает число миллиметров от 0 до %2, а не «%3».").arg(Arg).arg(MaxLength).arg(Args.at(I))};
        if (Arg == u"--margin")
            FMargin = Length;
        // The key is the option name without its dashes: --gap-x becomes gapx and --margin becomes
        // margin. Only the margin is also kept in FMargin, for the sheet check in Check.
        FSettings[QString(Arg.mid(2)).remove(u'-')] = QString::number(Length);
    } else {
        // The remaining valued options are --start and --copies, keyed start and copies.
        int Count = 0;
        if (!PmValues::ReadCount(Args.at(++I), Count))
            throw TError{tr("%1 принимает целое число от 1 до %2, а не «%3».").arg(Arg).arg(MaxCount).arg(Args.at(I))};
        FSettings[Arg.mid(2)] = QString::number(Count);
    }
    return true;
}

void TPrintOptions::Check(const QString &Command) const
{
    if (!FTarget)
        throw TError{tr("%1: укажите --pdf OUT.pdf или --printer NAME.").arg(Command)};
    // Choices that would be dropped without a word are refused instead.
    const bool Labels = FGiven.contains(u"--sheet-type"_s);
    // A label sheet fixes both the paper and the card places, so the paper and layout options are
    // refused, and the checks below are skipped.
    if (Labels) {
        for (const QString &Option : {u"--paper"_s, u"--landscape"_s, u"--sheet"_s, u"--margin"_s, u"--gap"_s,
                                      u"--gap-x"_s, u"--gap-y"_s, u"--center"_s, u"--cut-marks"_s})
            if (FGiven.contains(Option))
                throw TError{tr("%1 не действует вместе с --sheet-type: лист этикеток сам задаёт бумагу и места карточек.")
                                 .arg(Option)};
        return;
    }
    if (FGiven.contains(u"--fit-label"_s))
        throw TError{tr("--fit-label вписывает карточку в этикетку и действует только вместе с --sheet-type.")};
    if (FGiven.contains(u"--start"_s) && !FSheet)
        throw TError{tr("--start выбирает место на листе и действует только вместе с --sheet.")};
    // Card paper is the default, unless --paper names a4 or letter.
    const bool CardPaper = FSettings.value(u"paper"_s) == u"card";
    for (const auto &[Given, Option] : {std::pair{FSheet, "--sheet"}, std::pair{FLandscape, "--landscape"},
                                        std::pair{bool(FGiven.contains(u"--center"_s)), "--center"}})
        if (Given && CardPaper)
            throw TError{tr("%1 действует только на листе (--paper a4 или letter): страница по размеру карточки держит "
                            "одну карточку.").arg(QLatin1String(Option))};
    if (FCutMarks && CardPaper)
        throw TError{tr("--cut-marks действуют только на листе (--paper a4 или letter): у страницы по размеру карточки "
                        "нет места для меток.")};
    if (!CardPaper) {
        const bool A4 = FSettings.value(u"paper"_s) == u"a4";
        // Either way up, the narrower side of the sheet bounds the margins.
        const QSizeF Page = QPageSize(A4 ? QPageSize::A4 : QPageSize::Letter).size(QPageSize::Millimeter);
        // A4 is 210 × 297 mm, so --margin 105 leaves nothing across the narrow side and is
        // refused, while 104.9 passes.
        if (2 * FMargin >= qMin(Page.width(), Page.height()))
            throw TError{tr("--margin %1: поля шире листа %2 (%3 × %4 мм), карточке не остаётся места.").arg(FMargin)
                             .arg(A4 ? u"A4"_s : u"Letter"_s)
                             .arg(Page.width())
                             .arg(Page.height())};
    }
}

void TPrintOptions::SetBack(const QString &BackFile)
{
    // With no back, any earlier back key is removed, so the settings never name a back file for
    // this card.
    if (BackFile.isEmpty()) {
        if (FGiven.contains(u"--duplex"_s))
            throw TError{tr("--duplex действует только для карточки с оборотной стороной, а у этой её нет.")};
        FSettings.remove(u"back"_s);
        return;
    }
    FSettings[u"back"_s] = BackFile;
}

QString TPrintOptions::SettingsText() const
{
    QString Text;
    // QMap iterates in key order, so the text comes out sorted by key, with back before centre,
    // and one line per key.
    for (auto It = FSettings.cbegin(); It != FSettings.cend(); ++It)
        Text += It.key() + QLatin1Char('=') + It.value() + QLatin1Char('\n');
    return Text;
}
