// kardolan-cli: inspect, render and convert card files without a display.

#include "CardFiles.h"
#include "CardSides.h"
#include "CardInfo.h"
#include "CardLimits.h"
#include "ConsoleText.h"
#include "DesignerSettings.h"
#include "EQSLException.h"
#include "EtvnAPI.h"
#include "LogCommands.h"
#include "PictureWriter.h"
#include "TPmSheetCatalogue.h"
#include "TPrintOptions.h"
#include "TPrintShopPdf.h"
#include "TQSLCard.h"
#include "ScopeGuard.h"
#include "StaleTempFolders.h"
#include "TCardStream.h"
#include "TempFolderNames.h"
#include "Translations.h"
#include "tvnAPI.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMap>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <memory>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// ExitOk is returned by each command that finishes, ExitFailed only by the two catch blocks in
// main, and ExitUsage by UsageError and by main when no arguments are given; the numbers are the
// ones the usage text promises.
enum ExitCode { ExitOk = 0, ExitFailed = 1, ExitUsage = 2 };

// Writes the card as the designer saves it: a packed project when the name
// ends in ".qslproj", with the back when there is one, otherwise a plain card
// stream, which holds one side. The target is replaced only by a finished file.
void Write(TQSLCard &Card, TQSLCard *Back, const QString &FileName, bool OldFormat)
{
    // The suffix test ignores case, so "card.QSLPROJ" is also packed. A plain stream has room for
    // one side only, so a back is dropped with a warning on stderr rather than failing the whole
    // conversion: the front is still written.
    if (!FileName.endsWith(QLatin1String(".qslproj"), Qt::CaseInsensitive)) {
        if (Back)
            PrintLine(stderr, TConsoleText::tr("Оборотная сторона не записана: файл карточки хранит одну сторону."));
        Card.SaveToFile(FileName, OldFormat);
        return;
    }
    // The three files have fixed names inside WorkDir(). The front and back are each saved as a
    // stream there, packed into "packed.qslproj", and only that packed file is moved onto
    // FileName.
    const QString Stream = WorkDir().filePath(QStringLiteral("qsl.temp"));
    const QString BackStream = WorkDir().filePath(QStringLiteral("back.temp"));
    const QString Packed = WorkDir().filePath(QStringLiteral("packed.qslproj"));
    Card.SaveToFile(Stream, OldFormat);
    if (Back)
        Back->SaveToFile(BackStream, OldFormat);
    // With a back, CdCompressWithEntry stores the back stream as an extra entry named
    // BackEntryName() next to the front. Without one, CdCompress packs the front alone. The
    // packer's error text goes through PackErrorMessage, and main reports the exception with
    // ExitFailed.
    QString Error;
    if (!(Back ? tvnAPI::CdCompressWithEntry(Stream, BackEntryName(), BackStream, Packed, Error)
               : tvnAPI::CdCompress(Stream, Packed, Error)))
        throw EQSLException(tvnAPI::PackErrorMessage(Error));
    // Reached only when packing succeeded; a failed move throws its own message as it is.
    if (!tvnAPI::FsMoveFrom(Packed, FileName, Error))
        throw EQSLException(Error);
}

// Given in the interface language: tr(Usage).
const char Usage[] = QT_TRANSLATE_NOOP("TConsoleText", R"(Использование:
  kardolan-cli [--lang ru|en] КОМАНДА ...
      Язык сообщений: ru (русский) или en (английский); без --lang — язык
      интерфейса, выбранный в дизайнере.
  kardolan-cli info FILE
      Выводит карточку в JSON (размеры при 100 % на этом экране); "sides": 2
      и "back" — у проекта с оборотной стороной.
      FILE — проект (.qslproj, .qslx) или файл карточки без упаковки.
  kardolan-cli render FILE OUT [--zoom N | --dpi D | --size S] [--side front|back]
                    [--bleed MM] [--crop-marks] [--set ПОЛЕ=ЗНАЧЕНИЕ ...]
      Рисует карточку в рисунок; формат задаёт расширение OUT: .bmp, .jpg,
      .png, .gif (точки), .emf, .pdf, .svg (вектор: размер карточки в мм,
      текст остаётся текстом). Точечные рисунки рисуются в масштабе N (1..5)
      или с D точками на дюйм (для печати: 300, 600; 50..1200); --size
      вписывает карточку в квадрат S × S точек (16..2048, для эскизов). --set
      заполняет поле данных ПОЛЕ (регистр букв не важен) значением ЗНАЧЕНИЕ;
      "\n" в значении начинает новую строку. --side back рисует оборотную
      сторону двустороннего проекта.
        --bleed MM               PDF для типографии: фон и то, что касается края,
                                 продолжаются за обрез на MM мм (от 0 до 20,
                                 по умолчанию 3); в PDF заданы TrimBox и BleedBox
        --crop-marks             PDF для типографии с метками обреза за вылетом
  kardolan-cli print FILE (--pdf OUT.pdf | --printer NAME) [параметры]
      Печатает карточку без окна через диспетчер печати; у проекта с оборотной
      стороной — обе стороны каждой карточки.
        --paper card|a4|letter   страница: по размеру карточки (по умолчанию) или лист
        --landscape              лист альбомной ориентации (a4 или letter)
        --sheet                  сколько карточек поместится на листе a4 или letter
                                 (по умолчанию одна на странице)
        --margin MM --gap MM     поля листа и промежуток между карточками,
                                 от 0 до 500 (по умолчанию 10 и 0)
        --gap-x MM --gap-y MM    промежутки между столбцами и между строками
        --center                 карточки по центру страницы (на листе a4 или letter)
        --sheet-type NAME        лист этикеток или открыток: он задаёт бумагу и
                                 места карточек (вместо --paper, --sheet, --margin,
                                 --gap, --center); список — print --list-sheets
        --fit-label              вписать карточку другого размера в этикетку,
                                 сохранив пропорции (с --sheet-type)
        --start N                место первой карточки на первом листе (с --sheet
                                 или --sheet-type)
        --cut-marks              метки обреза у углов карточек (на листе a4 или letter)
        --offset X,Y             сдвиг принтера в мм, каждый от -50 до 50 (по
                                 умолчанию — запомненный для этого принтера)
        --copies N               копии, от 1 до 9999
        --duplex long|short|passes  двусторонняя печать: принтер переворачивает
                                 лист через длинный (по умолчанию) или короткий
                                 край, либо два прохода — сначала все лицевые,
                                 затем оборотные на перевёрнутой стопке
        --set ПОЛЕ=ЗНАЧЕНИЕ      заполняет поле данных, как для render; поля без
                                 значения печатаются без заполнителя
  kardolan-cli print --list-sheets
      Выводит листы этикеток и открыток для --sheet-type: готовые и свои.
  kardolan-cli print --calibration-page (--pdf OUT.pdf | --printer NAME)
                     [--paper a4|letter | --sheet-type NAME] [--copies N]
      Печатает калибровочную страницу: сетку, линейки и две опорные линии в
      20 мм от краёв, без сдвига принтера. Разность 20 мм и измеренного
      расстояния до линии и есть сдвиг для --offset и окна печати.
  kardolan-cli log import FILE [--db LOG.sqlite] [--encoding utf-8|cp1251|latin1]
      Добавляет связи из журнала ADIF (.adi), ADX (.adx) или CSV в журнал
      связей (по умолчанию log.sqlite в папке настроек дизайнера). Связи,
      которые в журнале уже есть, сливаются; повреждённые записи
      перечисляются и пропускаются.
  kardolan-cli log export [--db LOG.sqlite] OUT.adi [--since ГГГГ-ММ-ДД]
      Записывает журнал или связи, изменённые с этой даты, в ADIF 3.
  kardolan-cli merge CARD LOG (--pdf OUT.pdf | --printer NAME) [параметры]
      Печатает заполненные карточки для связей LOG (.adi, .adx, .csv или база
      журнала): связи с одной станцией — на одной карточке.
        --status БУКВЫ           значения QSL_SENT для печати (по умолчанию RQ);
                                 "-" добавляет связи без статуса, Y — повторная
                                 печать отправленных
        --from ДАТА --to ДАТА    даты связей (ГГГГ-ММ-ДД)
        --band B --mode M --call ШАБЛОН (* и ?) --route B|D|M|E
        --per-card N             наибольшее число связей на карточке (по
                                 умолчанию — сколько строк вмещает самое высокое
                                 группируемое поле данных)
        --order call|bureau      по позывному или, для бюро, по стране DXCC
                                 (префиксу)
        --encoding E             кодировка файла журнала, как для log import
        --set ПОЛЕ=ЗНАЧЕНИЕ      значение своей станции для поля данных, когда в
                                 связи его нет (например "Моё имя=Иван")
        --mark-sent              отметить напечатанные связи как отправленные
                                 (база журнала)
        а также параметры листа, как у print: --paper, --landscape, --sheet,
        --margin, --gap, --gap-x, --gap-y, --center, --sheet-type, --fit-label,
        --start, --cut-marks, --offset, --copies, --duplex
  kardolan-cli convert IN OUT [--old-format] [--back ФАЙЛ]
      Записывает карточку заново (версия 1024 или 768 с --old-format): упакованным
      проектом (с оборотной стороной, если она есть), если OUT оканчивается на
      .qslproj, иначе файлом карточки (только лицевая сторона). --back делает
      оборотной стороной проекта карточку из ФАЙЛ (его лицевую сторону).

Коды выхода: 0 — готово; 1 — файл не удалось прочитать или записать либо
принтер не принял задание (причина выводится); 2 — неверные аргументы.
)");

// The text is translated here, at print time, so it follows whatever language main set before the
// call; QT_TRANSLATE_NOOP only marks the literal for extraction. It is written as UTF-8 bytes.
void PrintUsage(FILE *To)
{
    std::fputs(TConsoleText::tr(Usage).toUtf8().constData(), To);
}

// The message comes first, then the full usage, both on stderr. Because it returns ExitUsage,
// callers can write "return UsageError(...)". main also hands it to RunLogCommand, so log and
// merge report bad arguments the same way.
int UsageError(const QString &Message)
{
    PrintLine(stderr, Message);
    PrintUsage(stderr);
    return ExitUsage;
}

using TFieldValues = QList<std::pair<QString, QString>>;

// One --set FIELD=VALUE; "\\n" in VALUE starts a new line.
bool AddValue(const QString &Pair, TFieldValues &Values)
{
    // The split is at the first '=', so the value may itself contain '=': "Name=a=b" gives field
    // "Name" and value "a=b". Equals is -1 when there is no '=' and 0 for "=x" (an empty name);
    // both are refused.
    const qsizetype Equals = Pair.indexOf(QLatin1Char('='));
    if (Equals <= 0)
        return false;
    QString Value = Pair.mid(Equals + 1);
    // The two characters backslash and n, as typed on a command line, become CRLF:
    // "Addr=Street\nCity" is stored as "Street\r\nCity".
    Value.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
    Values.append({Pair.left(Equals), Value});
    return true;
}

// Puts each value at the place of its field name; returns the first name that
// matches no field (empty when all matched).
QString FillValues(const TFieldValues &Values, const QStringList &Names, TQSLDataPrint &Print)
{
    // Print is indexed in parallel with Names. Values are applied in the order given, so a second
    // --set for the same field overwrites the first. On the first unknown name the function
    // returns at once; values before it have already been written into Print.
    for (const auto &[Field, Value] : Values) {
        // Of two equal names the later one counts, as in filling.
        qsizetype Index = -1;
        // The scan has no break, so when Names holds the same name twice, the later position wins.
        for (qsizetype i = 0; i < Names.size(); ++i)
            if (Names.at(i).compare(Field, Qt::CaseInsensitive) == 0)
                Index = i;
        // A name found at a position that Print has no slot for is reported just like a name that
        // matched nothing.
        if (Index < 0 || Index >= qsizetype(Print.size()))
            return Field;
        Print[size_t(Index)] = Value;
    }
    return {};
}

// A file that cannot be opened becomes the FileAccess error (exit 1). CardInfo reads from the open
// device, and QFile closes it when File goes out of scope.
QJsonObject InfoOf(const QString &CardFile)
{
    QFile File(CardFile);
    if (!File.open(QIODevice::ReadOnly))
        throw EQSLException(EQSLException::FileAccess());
    return CardInfo(File);
}

// The front is read from CardStreamOf, and an empty BackStreamOf means a one-sided card. The
// back's info is a full nested object of its own. The result goes to stdout as indented JSON, so
// the output can be parsed.
int Info(const QString &FileName)
{
    QJsonObject Json = InfoOf(CardStreamOf(FileName));
    // A two-sided project shows its back beside the front.
    const QString Back = BackStreamOf(FileName);
    Json[QStringLiteral("sides")] = Back.isEmpty() ? 1 : 2;
    if (!Back.isEmpty())
        Json[QStringLiteral("back")] = InfoOf(Back);
    std::fputs(QJsonDocument(Json).toJson(QJsonDocument::Indented).constData(), stdout);
    return ExitOk;
}

// Args[0] is FILE and Args[1] is OUT; main has already made both absolute. The picture format
// comes from OUT's extension and is checked before any option, so a bad OUT is reported even when
// the options are also wrong.
int Render(const QStringList &Args)
{
    if (Args.size() < 2)
        return UsageError(TConsoleText::tr("render: укажите FILE и OUT."));
    TPictureFormat Format;
    if (!PictureFormatOfName(Args.at(1), Format))
        return UsageError(TConsoleText::tr("OUT должен оканчиваться на .bmp, .emf, .jpg, .png, .gif, .pdf или .svg."));
    // Zoom 1, Dpi 0 and Fit 0 mean "not given". The later checks compare against exactly these
    // values, so changing a default changes what counts as given.
    int Zoom = 1;
    int Dpi = 0;
    int Fit = 0;
    // The print shop's PDF is asked for with either of its options.
    bool PrintShop = false;
    double Bleed = TPrintShopPdf::DefaultBleedMm;
    bool CropMarks = false;
    TFieldValues Values;
    QString Side = QStringLiteral("front");
    for (int i = 2; i < Args.size(); ++i) {
        const QString &Arg = Args.at(i);
        // Every option that takes a value is checked here, before its branch does Args.at(++i), so
        // the index never runs past the end. "--crop-marks" takes no value and is not in the list.
        if ((Arg == u"--zoom" || Arg == u"--dpi" || Arg == u"--size" || Arg == u"--set" || Arg == u"--side" || Arg == u"--bleed")
            && i + 1 >= Args.size())
            return UsageError(TConsoleText::tr("%1: не указано значение.").arg(Arg));
        if (Arg == QLatin1String("--zoom")) {
            bool Ok = false;
            Zoom = Args.at(++i).toInt(&Ok);
            if (!Ok || Zoom < 1 || Zoom > 5)
                return UsageError(TConsoleText::tr("--zoom принимает целое число от 1 до 5."));
        } else if (Arg == QLatin1String("--dpi")) {
            bool Ok = false;
            Dpi = Args.at(++i).toInt(&Ok);
            if (!Ok || Dpi < 50 || Dpi > 1200)
                return UsageError(TConsoleText::tr("--dpi принимает целое число от 50 до 1200."));
        } else if (Arg == QLatin1String("--size")) {
            bool Ok = false;
            Fit = Args.at(++i).toInt(&Ok);
            if (!Ok || Fit < 16 || Fit > 2048)
                return UsageError(TConsoleText::tr("--size принимает целое число от 16 до 2048."));
        } else if (Arg == QLatin1String("--set")) {
            if (!AddValue(Args.at(++i), Values))
                return UsageError(TConsoleText::tr("--set принимает ПОЛЕ=ЗНАЧЕНИЕ, а не «%1».").arg(Args.at(i)));
        } else if (Arg == QLatin1String("--side")) {
            Side = Args.at(++i);
            if (Side != u"front" && Side != u"back")
                return UsageError(TConsoleText::tr("--side принимает front или back, а не «%1».").arg(Side));
        } else if (Arg == QLatin1String("--bleed")) {
            bool Ok = false;
            Bleed = Args.at(++i).toDouble(&Ok);
            if (!Ok || !std::isfinite(Bleed) || Bleed < 0 || Bleed > TPrintShopPdf::MaxBleedMm)
                return UsageError(TConsoleText::tr("--bleed принимает число миллиметров от 0 до 20, а не «%1».").arg(Args.at(i)));
            // Any --bleed, even "--bleed 0", asks for the print-shop PDF.
            PrintShop = true;
        } else if (Arg == QLatin1String("--crop-marks")) {
            // --crop-marks also turns on the print-shop PDF; the bleed then stays at its default
            // unless --bleed is given as well.
            CropMarks = PrintShop = true;
        } else {
            return UsageError(TConsoleText::tr("Неизвестный параметр: %1").arg(Arg));
        }
    }

    // The bools add up to the number of sizing options given. "--zoom 1" equals the default and is
    // not counted, so "--zoom 1 --dpi 300" is accepted.
    if ((Zoom > 1) + (Dpi > 0) + (Fit > 0) > 1)
        return UsageError(TConsoleText::tr("--zoom, --dpi и --size нельзя указывать вместе."));
    // Vector formats are drawn at the card's size in millimetres, so a pixel scale means nothing
    // for them.
    if ((Zoom > 1 || Dpi > 0 || Fit > 0) && !IsRasterFormat(Format))
        return UsageError(TConsoleText::tr("--zoom, --dpi и --size действуют только для .bmp, .jpg, .png и .gif."));
    // The print-shop path writes only PDF, so bleed and crop marks are refused for any other OUT.
    if (PrintShop && Format != TPictureFormat::Pdf)
        return UsageError(TConsoleText::tr("--bleed и --crop-marks действуют только для .pdf."));

    // A missing back throws rather than returning a usage error, so it exits with 1, not 2: the
    // arguments were valid and the file lacks the side.
    QString CardFile = CardStreamOf(Args.at(0));
    if (Side == u"back") {
        CardFile = BackStreamOf(Args.at(0));
        if (CardFile.isEmpty())
            throw EQSLException(TConsoleText::tr("У карточки нет оборотной стороны."));
    }
    TQSLCard Card;
    Card.LoadFromFile(CardFile);
    // The card is first reset to zoom 1, then zoomed in Zoom-1 times: "--zoom 3" calls ZoomIn
    // twice.
    Card.SetZoom(1);
    for (int z = 1; z < Zoom; ++z)
        Card.ZoomIn();
    // Field names come from this card's own DataFields, unlike print, which matches against
    // TQSLCard::DefaultDataFields().
    if (!Values.isEmpty()) {
        TQSLDataPrint Print;
        if (const QString Unknown = FillValues(Values, Card.DataFields(), Print); !Unknown.isEmpty())
            return UsageError(TConsoleText::tr("Нет поля данных с именем «%1».").arg(Unknown));
        Card.SetDataLabelsValue(Print);
    }

    // The size comes from the file: a picture that large is refused like one
    // the card reader is given, before it is allocated.
    const double Scale = Dpi > 0 ? Dpi / ScreenDpiX() : 1.0;
    // Example: at 300 dpi on a 96-dpi screen the scale is 3.125, so a 500 × 320 card checks as
    // 1563 × 1000 (qRound64 of 1562.5). The product is taken in qint64 so large sizes cannot
    // overflow an int. The limit is shown in millions by dividing by 1024 × 1024. --size is not
    // part of this check; it is capped at 2048 by its own range.
    const qint64 Width = qRound64(Card.width() * Scale), Height = qRound64(Card.height() * Scale);
    if (Width <= 0 || Height <= 0 || Width * Height > MaxPicturePixels)
        throw EQSLException(TConsoleText::tr("Рисунок %1 × %2 точек не будет создан: рисунок может иметь не более "
                                             "%3 млн точек, как и рисунки, которые читает карточка. Уменьшите "
                                             "масштаб (--zoom) или разрешение (--dpi).")
                                .arg(Width)
                                .arg(Height)
                                .arg(MaxPicturePixels / (1024 * 1024)));
    // A thumbnail: the card's longer side becomes Fit pixels, the other in
    // proportion (at least one pixel).
    const double FitScale = Fit > 0 ? double(Fit) / std::max(Card.width(), Card.height()) : 1.0;
    // Example: with --size 128, a 500 × 320 card gives FitScale 0.256 and a picture of 128 × 82
    // (81.92 rounded). The std::max(1, …) keeps a very thin card from getting a zero height.
    // Without --size the picture takes Card.size(), and the DPI scaling is left to WriteDrawing
    // through Dpi.
    const QSize Pixels = Fit > 0 ? QSize(std::max(1, int(std::lround(Card.width() * FitScale))),
                                         std::max(1, int(std::lround(Card.height() * FitScale))))
                                 : Card.size();
    // Written beside the target, then put in its place: a failed write
    // leaves an existing picture whole.
    const QString Part = WorkDir().filePath(QStringLiteral("picture"));
    // Error collects the message of whichever step fails, the write or the move.
    QString Error;
    // The print-shop writer sizes the page from the card and the screen DPI and does not use
    // Pixels or FitScale; --size is already refused for PDF. It passes Reach to the drawing, which
    // forwards it to DrawToCanvas for the area past the trim.
    const bool Written =
        PrintShop ? TPrintShopPdf(Card.size(), ScreenDpiX(), Bleed, CropMarks)
                        .Write([&Card](QPainter &Painter, double Reach) { Card.DrawToCanvas(Painter, false, true, Reach); },
                               Part, Error)
                  : WriteDrawing(
                        [&Card, FitScale](QPainter &Painter) {
                            // FitScale is exactly 1.0 without --size, so the painter is left
                            // untouched. When scaling, smooth transforms filter the card's
                            // pictures instead of sampling them blockily.
                            if (FitScale != 1.0) {
                                Painter.setRenderHint(QPainter::SmoothPixmapTransform);
                                Painter.scale(FitScale, FitScale);
                            }
                            Card.DrawToCanvas(Painter, false, true);
                        },
                        Pixels, Format, Dpi, Part, Error);
    // The move is tried only when the write succeeded; either failure throws with the target's
    // name, and main turns that into exit 1.
    if (!Written || !tvnAPI::FsMoveFrom(Part, Args.at(1), Error))
        throw EQSLException(TConsoleText::tr("Не удалось записать файл %1: %2").arg(Args.at(1), Error));
    return ExitOk;
}

// The sheets --sheet-type takes, one a line: the name, then what it is.
int ListSheets()
{
    // A negative field width in arg() left-aligns the name in 20 columns. Sheets without a
    // Description are listed as the user's own, shown by their Summary(). A catalogue Problem is
    // printed on stderr, but the listing still exits with 0.
    const TPmSheetCatalogue Catalogue;
    for (const TPmSheet &Sheet : Catalogue.All())
        PrintLine(stdout, QStringLiteral("%1  %2").arg(Sheet.Name, -20).arg(Sheet.Description.isEmpty()
                                                                                 ? TConsoleText::tr("свой: %1").arg(Sheet.Summary())
                                                                                 : Sheet.Caption()));
    if (!Catalogue.Problem().isEmpty())
        PrintLine(stderr, Catalogue.Problem());
    return ExitOk;
}

int PrintCard(const QStringList &Args)
{
    // --list-sheets is accepted only as the sole argument.
    if (!Args.isEmpty() && Args.first() == u"--list-sheets")
        return Args.size() == 1 ? ListSheets() : UsageError(TConsoleText::tr("--list-sheets не принимает других параметров."));
    // The calibration page takes no card: FILE is left out.
    const bool Calibration = !Args.isEmpty() && Args.first() == u"--calibration-page";
    // For a calibration page Args[0] is the flag itself, so in both cases parsing starts at index
    // 1. Otherwise FILE must come first and must not look like an option.
    if (!Calibration && (Args.isEmpty() || Args.first().startsWith(QLatin1String("--"))))
        return UsageError(TConsoleText::tr("print: не указан FILE — файл карточки или проекта, он идёт первым."));
    TPrintOptions Options;
    TFieldValues Values;
    try {
        for (int i = 1; i < Args.size(); ++i) {
            const QString &Arg = Args.at(i);
            // Options.Take is offered each argument first; only what it does not take is handled
            // here, and the only argument this loop takes itself is --set. A TError from Take or
            // from Check becomes a usage error (exit 2).
            if (Options.Take(Args, i))
                continue;
            if (Arg != u"--set")
                return UsageError(TConsoleText::tr("Неизвестный параметр: %1").arg(Arg));
            if (Calibration)
                return UsageError(TConsoleText::tr("--set заполняет карточку, а калибровочная страница печатается без неё."));
            if (i + 1 >= Args.size())
                return UsageError(TConsoleText::tr("%1: не указано значение.").arg(Arg));
            if (!AddValue(Args.at(++i), Values))
                return UsageError(TConsoleText::tr("--set принимает ПОЛЕ=ЗНАЧЕНИЕ, а не «%1».").arg(Args.at(i)));
        }
        // Check runs after all arguments are read, so it judges the options together rather than
        // one at a time.
        Options.Check(QStringLiteral("print"));
    } catch (const TPrintOptions::TError &Error) {
        return UsageError(Error.Message);
    }

    TQSLDataPrint Print;
    // The card is not loaded in this process, so the names are matched against
    // TQSLCard::DefaultDataFields(). With no --set, FillValues returns empty at once.
    if (const QString Unknown = FillValues(Values, TQSLCard::DefaultDataFields(), Print); !Unknown.isEmpty())
        return UsageError(TConsoleText::tr("Нет поля данных с именем «%1».").arg(Unknown));
    // The calibration page prints no card, so an empty path is passed.
    const QString CardFile = Calibration ? QString() : CardStreamOf(Args.at(0));
    try {
        // SetBack throws the same TError as the parser, so it gets its own try and also exits with
        // 2.
        Options.SetBack(Calibration ? QString() : BackStreamOf(Args.at(0)));
    } catch (const TPrintOptions::TError &Error) {
        return UsageError(Error.Message);
    }
    // The scope guard pairs PmLoad with PmUnload, so the library is unloaded both on return and
    // when the failed PmPrint below throws. PmClearCard clears any card data before this job; data
    // is added only when --set gave some.
    tvnAPI::PmLoad();
    const TScopeGuard Unload([] { tvnAPI::PmUnload(); });
    tvnAPI::PmClearCard();
    if (!Values.isEmpty())
        tvnAPI::PmAddCard(Print.data(), false);
    // Every option byte off: no window.
    const QString Settings = Options.SettingsText() + (Calibration ? QStringLiteral("calibration=1\n") : QString());
    // The options reach PmPrint only as settings text, with the calibration request appended as
    // one more "key=value" line. A refusal throws PmLastError, which main reports with exit 1.
    if (!tvnAPI::PmPrint(0, QStringLiteral("kardolan-cli"), QString(), CardFile, {}, nullptr, Settings))
        throw EQSLException(tvnAPI::PmLastError());
    return ExitOk;
}

// The loop starts at 2, so with fewer than two arguments it does not run, and the size check below
// reports the missing IN or OUT. A --back with no file after it falls through to the usage error.
// Its file is made absolute here because main converts only the first two arguments.
int Convert(const QStringList &Args)
{
    bool OldFormat = false;
    QString BackSource;
    for (int i = 2; i < Args.size(); ++i) {
        if (Args.at(i) == u"--old-format")
            OldFormat = true;
        else if (Args.at(i) == u"--back" && i + 1 < Args.size())
            BackSource = QFileInfo(Args.at(++i)).absoluteFilePath();
        else
            return UsageError(TConsoleText::tr("convert принимает IN OUT [--old-format] [--back ФАЙЛ]."));
    }
    if (Args.size() < 2)
        return UsageError(TConsoleText::tr("convert принимает IN OUT [--old-format] [--back ФАЙЛ]."));
    TQSLCard Card;
    Card.LoadFromFile(CardStreamOf(Args.at(0)));
    // Both sides are set to zoom 1 before they are written, as render does before drawing.
    Card.SetZoom(1);
    // The back: the one of another file (its front) when named, else IN's own.
    std::unique_ptr<TQSLCard> Back;
    // A --back file supplies its front (CardStreamOf) and replaces any back IN has; without
    // --back, IN's own back is used if it has one.
    if (const QString BackFile = BackSource.isEmpty() ? BackStreamOf(Args.at(0)) : CardStreamOf(BackSource);
        !BackFile.isEmpty()) {
        Back = std::make_unique<TQSLCard>();
        Back->LoadFromFile(BackFile);
        Back->SetZoom(1);
    }
    // Back stays null when there is no back from either source, and Write then stores the front
    // alone.
    Write(Card, Back.get(), Args.at(1), OldFormat);
    return ExitOk;
}

} // namespace

// The platform variable must be set before QApplication is constructed, because Qt chooses the
// platform plugin during that construction.
int main(int argc, char **argv)
{
    // No display is needed: the card is drawn off screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    // mid(1) drops the program's own name.
    QStringList Args = App.arguments().mid(1);
    // The messages' language: --lang, else the designer's. A wrong code is
    // told in the designer's language.
    const std::optional<QString> Language = TakeLanguageOption(Args);
    // Known is true when no --lang was given. The language is set before anything is printed, so
    // even the error about a wrong --lang is translated, into the remembered language.
    const bool Known = !Language || InterfaceLanguages().contains(*Language);
    SetInterfaceLanguage(Language && Known ? *Language : RememberedLanguage());
    if (!Known)
        return UsageError(TConsoleText::tr("--lang принимает ru или en, а не «%1».").arg(*Language));
    // Only a first argument counts as help. No arguments prints the usage on stderr with exit 2;
    // --help or -h prints it on stdout with exit 0.
    if (Args.isEmpty() || Args.first() == QLatin1String("--help") || Args.first() == QLatin1String("-h")) {
        PrintUsage(Args.isEmpty() ? stderr : stdout);
        return Args.isEmpty() ? ExitUsage : ExitOk;
    }
    // Stale temporary folders are removed before every command, including log and merge.
    RemoveStaleTempFolders();
    const QString Command = Args.takeFirst();
    // log and merge get their arguments as given, not made absolute, and report usage errors
    // through UsageError.
    if (Command == QLatin1String("log") || Command == QLatin1String("merge"))
        return RunLogCommand(Command, Args, UsageError);
    // The libraries take full paths (a relative one has no drive to them):
    // FILE, OUT and IN are made absolute here, before anything is handed on.
    for (qsizetype i = 0; i < qMin<qsizetype>(Args.size(), 2); ++i)
        if (!Args.at(i).isEmpty() && !Args.at(i).startsWith(QLatin1String("--")))
            Args[i] = QFileInfo(Args.at(i)).absoluteFilePath();
    // Only EQSLException and EtvnAPI are caught and reported as exit 1; any other exception is not
    // handled here. The path loop above skips "--" arguments, so for print an option in the second
    // place, such as --pdf, is left unchanged.
    try {
        if (Command == QLatin1String("info")) {
            // info takes exactly one argument; any extra one is a usage error.
            if (Args.size() != 1)
                return UsageError(TConsoleText::tr("info принимает один FILE."));
            return Info(Args.first());
        }
        if (Command == QLatin1String("render"))
            return Render(Args);
        if (Command == QLatin1String("print"))
            return PrintCard(Args);
        if (Command == QLatin1String("convert"))
            return Convert(Args);
    } catch (const EQSLException &E) {
        PrintLine(stderr, E.Message());
        return ExitFailed;
    } catch (const EtvnAPI &E) {
        PrintLine(stderr, E.Message());
        return ExitFailed;
    }
    // Reached only when no command matched, since each matching branch returns.
    return UsageError(TConsoleText::tr("Неизвестная команда: %1").arg(Command));
}
