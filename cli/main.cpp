// kardolan-cli: inspect, render and convert card files without a display.

#include "CardInfo.h"
#include "CardLimits.h"
#include "EQSLException.h"
#include "EtvnAPI.h"
#include "TQSLCard.h"
#include "tvnAPI.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

enum ExitCode { ExitOk = 0, ExitFailed = 1, ExitUsage = 2 };

// A private folder for the expanded and packed copies; removed at exit.
QTemporaryDir &WorkDir()
{
    static QTemporaryDir Dir;
    if (!Dir.isValid())
        throw EQSLException(QStringLiteral("Файловая ошибка"));
    return Dir;
}

// Projects are card streams packed by the compression library; a plain card
// stream passes through unpacked. Either way the result is a card stream.
QString Expanded(const QString &FileName)
{
    if (!QFileInfo(FileName).isFile())
        throw EQSLException(EQSLException::FileAccess());
    const QString Target = WorkDir().filePath(QStringLiteral("expanded.card"));
    QFile::remove(Target);
    QString Error;
    if (!tvnAPI::CdDecompress(FileName, Target, Error))
        throw EQSLException(Error);
    ReadSupportedCardVersion(Target);
    return Target;
}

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
  kardolan-cli render FILE OUT.png [--zoom N] [--set FIELD=VALUE ...]
      Draw the card into a PNG picture at zoom N (1..5). --set fills the data
      field named FIELD (letter case ignored) with VALUE; "\n" in VALUE starts
      a new line.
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
        return UsageError(QStringLiteral("render needs FILE and OUT.png."));
    int Zoom = 1;
    QList<std::pair<QString, QString>> Values;
    for (int i = 2; i < Args.size(); ++i) {
        const QString &Arg = Args.at(i);
        if (Arg == QLatin1String("--zoom") && i + 1 < Args.size()) {
            bool Ok = false;
            Zoom = Args.at(++i).toInt(&Ok);
            if (!Ok || Zoom < 1 || Zoom > 5)
                return UsageError(QStringLiteral("--zoom takes a whole number from 1 to 5."));
        } else if (Arg == QLatin1String("--set") && i + 1 < Args.size()) {
            const QString Pair = Args.at(++i);
            const qsizetype Equals = Pair.indexOf(QLatin1Char('='));
            if (Equals <= 0)
                return UsageError(QStringLiteral("--set takes FIELD=VALUE."));
            QString Value = Pair.mid(Equals + 1);
            Value.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
            Values.append({Pair.left(Equals), Value});
        } else {
            return UsageError(QStringLiteral("Unknown argument: %1").arg(Arg));
        }
    }

    TQSLCard Card;
    Card.LoadFromFile(Expanded(Args.at(0)));
    Card.SetZoom(1);
    for (int z = 1; z < Zoom; ++z)
        Card.ZoomIn();
    if (!Values.isEmpty()) {
        TQSLDataPrint Print;
        for (const auto &[Field, Value] : Values) {
            // Of two equal names the later one counts, as in filling.
            qsizetype Index = -1;
            for (qsizetype i = 0; i < Card.DataFields().size(); ++i)
                if (Card.DataFields().at(i).compare(Field, Qt::CaseInsensitive) == 0)
                    Index = i;
            if (Index < 0 || Index >= qsizetype(Print.size()))
                return UsageError(QStringLiteral("No data field is named \"%1\".").arg(Field));
            Print[size_t(Index)] = Value;
        }
        Card.SetDataLabelsValue(Print);
    }

    // The size comes from the file: a picture that large is refused like one
    // the card reader is given, before it is allocated.
    if (Card.width() <= 0 || Card.height() <= 0 || qint64(Card.width()) * Card.height() > MaxPicturePixels)
        throw EQSLException(QStringLiteral("Рисунок %1 × %2 точек не будет создан: рисунок может иметь не более "
                                           "%3 млн точек, как и рисунки, которые читает карточка. Уменьшите "
                                           "масштаб (--zoom).")
                                .arg(Card.width())
                                .arg(Card.height())
                                .arg(MaxPicturePixels / (1024 * 1024)));
    QImage Picture(Card.size(), QImage::Format_RGB32);
    Picture.fill(Qt::white);
    {
        QPainter Painter(&Picture);
        Card.DrawToCanvas(Painter, false, true);
    }
    if (!Picture.save(Args.at(1), "PNG"))
        throw EQSLException(QStringLiteral("Не удалось записать файл %1.").arg(Args.at(1)));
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
