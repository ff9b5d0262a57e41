// kardolan-cli: inspect, render and convert card files without a display.

#include "CardFiles.h"
#include "CardInfo.h"
#include "CardLimits.h"
#include "EQSLException.h"
#include "EtvnAPI.h"
#include "LogCommands.h"
#include "PictureWriter.h"
#include "TQSLCard.h"
#include "ScopeGuard.h"
#include "tvnAPI.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMap>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

enum ExitCode { ExitOk = 0, ExitFailed = 1, ExitUsage = 2 };

// Writes the card as the designer saves it: a packed project when the name
// ends in ".qslproj", otherwise a plain card stream. The target is replaced
// only by a finished file.
void Write(TQSLCard &Card, const QString &FileName, bool OldFormat)
{
    if (!FileName.endsWith(QLatin1String(".qslproj"), Qt::CaseInsensitive)) {
        Card.SaveToFile(FileName, OldFormat);
        return;
    }
    const QString Stream = WorkDir().filePath(QStringLiteral("qsl.temp"));
    const QString Packed = WorkDir().filePath(QFileInfo(FileName).fileName());
    Card.SaveToFile(Stream, OldFormat);
    QString Error;
    if (!tvnAPI::CdCompress(Stream, Packed, Error) || !tvnAPI::FsMoveFrom(Packed, FileName, Error))
        throw EQSLException(Error);
}

const char Usage[] = R"(Usage:
  kardolan-cli info FILE
      Print the card as JSON (geometry at 100 % on this screen).
      FILE is a project (.qslproj, .qslx) or a plain card stream.
  kardolan-cli render FILE OUT [--zoom N | --dpi D] [--set FIELD=VALUE ...]
      Draw the card into a picture; OUT's extension names the format: .bmp,
      .jpg, .png, .gif (pixels), .emf, .pdf, .svg (vector, the card's size in
      millimetres, text kept as text). Pixels are drawn at zoom N (1..5) or at
      D dots per inch (for print: 300, 600; 50..1200). --set fills the data
      field named FIELD (letter case ignored) with VALUE; "\n" in VALUE starts
      a new line.
  kardolan-cli print FILE (--pdf OUT.pdf | --printer NAME) [options]
      Print the card without a window through the print manager.
        --paper card|a4|letter   the page: the card's own size (default) or a sheet
        --landscape              a landscape sheet
        --sheet                  as many cards per sheet as fit (default: one per page)
        --margin MM --gap MM     around the sheet and between cards (default 10 and 0)
        --start N                the first position used on the first sheet
        --cut-marks              hairlines at the card corners
        --offset X,Y             the printer's calibration in mm (default: the
                                 one remembered for that printer)
        --copies N
        --set FIELD=VALUE        fills a data field, as for render; unfilled data
                                 fields print without their placeholder
  kardolan-cli log import FILE [--db LOG.sqlite] [--encoding utf-8|cp1251|latin1]
      Add the QSOs of an ADIF (.adi), ADX (.adx) or CSV log to the QSO log
      (default: log.sqlite in the designer's settings folder). QSOs the log
      has already are merged; damaged records are listed and skipped.
  kardolan-cli log export [--db LOG.sqlite] OUT.adi [--since YYYY-MM-DD]
      Write the log, or the QSOs changed since the date, as ADIF 3.
  kardolan-cli merge CARD LOG (--pdf OUT.pdf | --printer NAME) [options]
      Print filled-in cards for the QSOs of LOG (.adi, .adx, .csv or a log
      database), the QSOs of one station on one card.
        --status LETTERS         QSL_SENT values to print (default RQ); "-"
                                 adds QSOs without a status, Y reprints sent ones
        --from DATE --to DATE    QSO dates (YYYY-MM-DD)
        --band B --mode M --call PATTERN (* and ?) --route B|D|M|E
        --per-card N             the most QSOs on one card (default: the lines
                                 the tallest grouped data field holds)
        --order call|bureau      by call sign, or by DXCC entity (prefix) for
                                 the bureau
        --encoding E             of a log file, as for log import
        --set FIELD=VALUE        the station's own value of a data field, used
                                 where a QSO has none (for example
                                 "Моё имя=Иван")
        --mark-sent              mark the printed QSOs as sent (log database)
        and the sheet options of print: --paper, --landscape, --sheet,
        --margin, --gap, --start, --cut-marks, --offset, --copies
  kardolan-cli convert IN OUT [--old-format]
      Write the card again (version 1024, or 768 with --old-format): as a
      packed project when OUT ends in .qslproj, else as a plain card stream.

Exit codes: 0 done, 1 the file could not be read or written (the reason is
printed), 2 wrong arguments.
)";

void Print(FILE *To, const QString &Text)
{
    std::fputs(Text.toUtf8().constData(), To);
    std::fputc('\n', To);
}

int UsageError(const QString &Message)
{
    Print(stderr, Message);
    std::fputs(Usage, stderr);
    return ExitUsage;
}

using TFieldValues = QList<std::pair<QString, QString>>;

// One --set FIELD=VALUE; "\\n" in VALUE starts a new line.
bool AddValue(const QString &Pair, TFieldValues &Values)
{
    const qsizetype Equals = Pair.indexOf(QLatin1Char('='));
    if (Equals <= 0)
        return false;
    QString Value = Pair.mid(Equals + 1);
    Value.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
    Values.append({Pair.left(Equals), Value});
    return true;
}

// Puts each value at the place of its field name; returns the first name that
// matches no field (empty when all matched).
QString FillValues(const TFieldValues &Values, const QStringList &Names, TQSLDataPrint &Print)
{
    for (const auto &[Field, Value] : Values) {
        // Of two equal names the later one counts, as in filling.
        qsizetype Index = -1;
        for (qsizetype i = 0; i < Names.size(); ++i)
            if (Names.at(i).compare(Field, Qt::CaseInsensitive) == 0)
                Index = i;
        if (Index < 0 || Index >= qsizetype(Print.size()))
            return Field;
        Print[size_t(Index)] = Value;
    }
    return {};
}

int Info(const QString &FileName)
{
    QFile File(Expanded(FileName));
    if (!File.open(QIODevice::ReadOnly))
        throw EQSLException(EQSLException::FileAccess());
    const QJsonObject Json = CardInfo(File);
    std::fputs(QJsonDocument(Json).toJson(QJsonDocument::Indented).constData(), stdout);
    return ExitOk;
}

int Render(const QStringList &Args)
{
    if (Args.size() < 2)
        return UsageError(QStringLiteral("render needs FILE and OUT."));
    TPictureFormat Format;
    if (!PictureFormatOfName(Args.at(1), Format))
        return UsageError(QStringLiteral("OUT must end in .bmp, .emf, .jpg, .png, .gif, .pdf or .svg."));
    int Zoom = 1;
    int Dpi = 0;
    TFieldValues Values;
    for (int i = 2; i < Args.size(); ++i) {
        const QString &Arg = Args.at(i);
        if (Arg == QLatin1String("--zoom") && i + 1 < Args.size()) {
            bool Ok = false;
            Zoom = Args.at(++i).toInt(&Ok);
            if (!Ok || Zoom < 1 || Zoom > 5)
                return UsageError(QStringLiteral("--zoom takes a whole number from 1 to 5."));
        } else if (Arg == QLatin1String("--dpi") && i + 1 < Args.size()) {
            bool Ok = false;
            Dpi = Args.at(++i).toInt(&Ok);
            if (!Ok || Dpi < 50 || Dpi > 1200)
                return UsageError(QStringLiteral("--dpi takes a whole number from 50 to 1200."));
        } else if (Arg == QLatin1String("--set") && i + 1 < Args.size()) {
            if (!AddValue(Args.at(++i), Values))
                return UsageError(QStringLiteral("--set takes FIELD=VALUE."));
        } else {
            return UsageError(QStringLiteral("Unknown argument: %1").arg(Arg));
        }
    }

    if (Zoom > 1 && Dpi > 0)
        return UsageError(QStringLiteral("--zoom and --dpi cannot be given together."));
    if ((Zoom > 1 || Dpi > 0) && !IsRasterFormat(Format))
        return UsageError(QStringLiteral("--zoom and --dpi apply to .bmp, .jpg, .png and .gif only."));

    TQSLCard Card;
    Card.LoadFromFile(Expanded(Args.at(0)));
    Card.SetZoom(1);
    for (int z = 1; z < Zoom; ++z)
        Card.ZoomIn();
    if (!Values.isEmpty()) {
        TQSLDataPrint Print;
        if (const QString Unknown = FillValues(Values, Card.DataFields(), Print); !Unknown.isEmpty())
            return UsageError(QStringLiteral("No data field is named \"%1\".").arg(Unknown));
        Card.SetDataLabelsValue(Print);
    }

    // The size comes from the file: a picture that large is refused like one
    // the card reader is given, before it is allocated.
    const double Scale = Dpi > 0 ? Dpi / ScreenDpiX() : 1.0;
    const qint64 Width = qRound64(Card.width() * Scale), Height = qRound64(Card.height() * Scale);
    if (Width <= 0 || Height <= 0 || Width * Height > MaxPicturePixels)
        throw EQSLException(QStringLiteral("Рисунок %1 × %2 точек не будет создан: рисунок может иметь не более "
                                           "%3 млн точек, как и рисунки, которые читает карточка. Уменьшите "
                                           "масштаб (--zoom) или разрешение (--dpi).")
                                .arg(Width)
                                .arg(Height)
                                .arg(MaxPicturePixels / (1024 * 1024)));
    // Written beside the target, then put in its place: a failed write
    // leaves an existing picture whole.
    const QString Part = WorkDir().filePath(QFileInfo(Args.at(1)).fileName());
    QString Error;
    if (!WriteDrawing([&Card](QPainter &Painter) { Card.DrawToCanvas(Painter, false, true); }, Card.size(), Format, Dpi,
                      Part, Error)
        || !tvnAPI::FsMoveFrom(Part, Args.at(1), Error))
        throw EQSLException(QStringLiteral("Не удалось записать файл %1: %2").arg(Args.at(1), Error));
    return ExitOk;
}

int PrintCard(const QStringList &Args)
{
    if (Args.isEmpty())
        return UsageError(QStringLiteral("print needs FILE."));
    // Every choice is given, so that the window's remembered ones do not
    // change what a script prints; only the calibration is the printer's own.
    QMap<QString, QString> Settings{{u"printer"_s, u"pdf"_s}, {u"pdf"_s, {}},        {u"paper"_s, u"card"_s},
                                   {u"orientation"_s, u"portrait"_s}, {u"layout"_s, u"single"_s},
                                   {u"margin"_s, u"10"_s},            {u"gap"_s, u"0"_s},
                                   {u"start"_s, u"1"_s},              {u"cutmarks"_s, u"0"_s},
                                   {u"copies"_s, u"1"_s}};
    TFieldValues Values;
    bool Target = false;
    for (int i = 1; i < Args.size(); ++i) {
        const QString &Arg = Args.at(i);
        const bool HasValue = i + 1 < Args.size();
        if (Arg == u"--pdf" && HasValue) {
            Settings[u"pdf"_s] = QFileInfo(Args.at(++i)).absoluteFilePath();
            Target = true;
        } else if (Arg == u"--printer" && HasValue) {
            Settings[u"printer"_s] = Args.at(++i);
            Target = true;
        } else if (Arg == u"--landscape") {
            Settings[u"orientation"_s] = u"landscape"_s;
        } else if (Arg == u"--sheet") {
            Settings[u"layout"_s] = u"sheet"_s;
        } else if (Arg == u"--cut-marks") {
            Settings[u"cutmarks"_s] = u"1"_s;
        } else if (Arg == u"--offset" && HasValue) {
            const QStringList XY = Args.at(++i).split(QLatin1Char(','));
            if (XY.size() != 2)
                return UsageError(QStringLiteral("--offset takes X,Y in millimetres."));
            Settings[u"offsetx"_s] = XY.at(0);
            Settings[u"offsety"_s] = XY.at(1);
        } else if ((Arg == u"--paper" || Arg == u"--margin" || Arg == u"--gap" || Arg == u"--start"
                    || Arg == u"--copies")
                   && HasValue) {
            Settings[Arg.mid(2)] = Args.at(++i);
        } else if (Arg == u"--set" && HasValue) {
            if (!AddValue(Args.at(++i), Values))
                return UsageError(QStringLiteral("--set takes FIELD=VALUE."));
        } else {
            return UsageError(QStringLiteral("Unknown argument: %1").arg(Arg));
        }
    }
    if (!Target)
        return UsageError(QStringLiteral("print needs --pdf OUT.pdf or --printer NAME."));

    TQSLDataPrint Print;
    if (const QString Unknown = FillValues(Values, TQSLCard::DefaultDataFields(), Print); !Unknown.isEmpty())
        return UsageError(QStringLiteral("No data field is named \"%1\".").arg(Unknown));
    QString Text;
    for (auto It = Settings.cbegin(); It != Settings.cend(); ++It)
        Text += It.key() + QLatin1Char('=') + It.value() + QLatin1Char('\n');

    const QString CardFile = Expanded(Args.at(0));
    tvnAPI::PmLoad();
    const TScopeGuard Unload([] { tvnAPI::PmUnload(); });
    tvnAPI::PmClearCard();
    if (!Values.isEmpty())
        tvnAPI::PmAddCard(Print.data(), false);
    // Every option byte off: no window.
    if (!tvnAPI::PmPrint(0, QStringLiteral("kardolan-cli"), QString(), CardFile, {}, nullptr, Text))
        throw EQSLException(tvnAPI::PmLastError());
    return ExitOk;
}

int Convert(const QStringList &Args)
{
    if (Args.size() < 2 || Args.size() > 3 || (Args.size() == 3 && Args.at(2) != QLatin1String("--old-format")))
        return UsageError(QStringLiteral("convert takes IN OUT [--old-format]."));
    TQSLCard Card;
    Card.LoadFromFile(Expanded(Args.at(0)));
    Card.SetZoom(1);
    Write(Card, Args.at(1), Args.size() == 3);
    return ExitOk;
}

} // namespace

int main(int argc, char **argv)
{
    // No display is needed: the card is drawn off screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    QStringList Args = App.arguments().mid(1);
    if (Args.isEmpty() || Args.first() == QLatin1String("--help") || Args.first() == QLatin1String("-h")) {
        std::fputs(Usage, Args.isEmpty() ? stderr : stdout);
        return Args.isEmpty() ? ExitUsage : ExitOk;
    }
    const QString Command = Args.takeFirst();
    if (Command == QLatin1String("log") || Command == QLatin1String("merge"))
        return RunLogCommand(Command, Args, UsageError);
    // The libraries take full paths (a relative one has no drive to them):
    // FILE, OUT and IN are made absolute here, before anything is handed on.
    for (qsizetype i = 0; i < qMin<qsizetype>(Args.size(), 2); ++i)
        if (!Args.at(i).isEmpty() && !Args.at(i).startsWith(QLatin1String("--")))
            Args[i] = QFileInfo(Args.at(i)).absoluteFilePath();
    try {
        if (Command == QLatin1String("info")) {
            if (Args.size() != 1)
                return UsageError(QStringLiteral("info takes one FILE."));
            return Info(Args.first());
        }
        if (Command == QLatin1String("render"))
            return Render(Args);
        if (Command == QLatin1String("print"))
            return PrintCard(Args);
        if (Command == QLatin1String("convert"))
            return Convert(Args);
    } catch (const EQSLException &E) {
        Print(stderr, E.Message());
        return ExitFailed;
    } catch (const EtvnAPI &E) {
        Print(stderr, E.Message());
        return ExitFailed;
    }
    return UsageError(QStringLiteral("Unknown command: %1").arg(Command));
}
