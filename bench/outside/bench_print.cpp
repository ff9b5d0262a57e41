// Prints filled-in 148 x 100 mm cards, two per A4 sheet, into a PDF through
// the print manager, and reports the time per card and the peak memory for a
// short and a long job, each in a fresh process; then the time the preview
// window takes to open with the most copies it allows:
//   bench_print [runs]
// Run it under an X server (scripts/bench does). The peak memory of the long
// job must not exceed the short one's by more than the queued values.

#include "TQSLCard.h"
#include "TQSLDataLabel.h"
#include "TQSLImage.h"
#include "tvnpmw.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int ShortJob = 50;
constexpr int LongJob = 500;

// The process's peak resident memory in KiB.
long PeakKiB()
{
    QFile Status(QStringLiteral("/proc/self/status"));
    if (!Status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &Line : Status.readAll().split('\n'))
        if (Line.startsWith("VmHWM:"))
            return Line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// A QSL card as a logging program fills it: eight data fields, a text, a
// photograph of 1600 x 1000 pixels and a gradient band.
void BuildCard(const QString &FileName)
{
    TQSLCard Card;
    Card.resize(559, 378);
    const char *Fields[] = {"Позывной", "Дата", "UTC", "Диапазон", "Вид", "RST(T)", "Имя", "QTH"};
    for (int i = 0; i < 8; ++i) {
        auto *Data = static_cast<TQSLDataLabel *>(Card.Items(Card.Add(qkData, true, 16 + (i % 2) * 270, 180 + (i / 2) * 44, 250, 40)));
        Data->SetFieldName(QString::fromUtf8(Fields[i]));
        Data->SetFont({QStringLiteral("Verdana"), i == 0 ? 24 : 12, uint8_t(i == 0 ? fsBold : 0), 0x000080});
    }
    TQSLComponent *Text = Card.Items(Card.Add(qkText, true, 16, 140, 400, 30));
    Text->SetCaption(QStringLiteral("Confirming our QSO, 73!"));
    QImage Photo(1600, 1000, QImage::Format_RGB32);
    for (int y = 0; y < Photo.height(); ++y)
        for (int x = 0; x < Photo.width(); ++x)
            Photo.setPixel(x, y, qRgb(x * 255 / 1600, y * 255 / 1000, (x ^ y) & 0xFF));
    auto *Image = static_cast<TQSLImage *>(Card.Items(Card.Add(qkImage, true, 300, 8, 250, 160)));
    Image->Picture().SetImage(Photo);
    TQSLComponent *Band = Card.Items(Card.Add(qkRectangle, true, 0, 0, 290, 20));
    Band->SetFillStyle(fsGradient);
    Band->SetForeColor(0xF08030);
    Band->SetForeColor2(0x30F0F0);
    Card.SaveToFile(FileName, false);
}

const char16_t *Utf16(const QString &Text)
{
    return reinterpret_cast<const char16_t *>(Text.utf16());
}

// One job in this process: "milliseconds peak-before peak-after".
int Child(int Cards)
{
    QTemporaryDir Dir;
    const QString CardFile = Dir.filePath(QStringLiteral("card.qsl"));
    BuildCard(CardFile);
    pmClearCard();
    for (int i = 0; i < Cards; ++i) {
        TQSLDataPrint Values;
        Values[0] = QStringLiteral("%1.%2.2026").arg(1 + i % 28).arg(1 + i % 12);
        Values[1] = QStringLiteral("%1:%2").arg(i % 24, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'));
        Values[2] = QStringLiteral("14 MHz");
        Values[3] = i % 2 ? QStringLiteral("CW") : QStringLiteral("SSB");
        Values[4] = QStringLiteral("R%1AB%2").arg(i % 10).arg(QChar(u'A' + i % 26));
        Values[5] = QStringLiteral("Оператор %1").arg(i);
        Values[6] = QStringLiteral("Город %1").arg(i * 7);
        Values[7] = QStringLiteral("599");
        pmAddCard(Values.data(), 0);
    }
    const long Before = PeakKiB();
    const QString Settings = QStringLiteral("printer=pdf\npdf=%1\npaper=a4\nlayout=sheet\nmargin=5\ngap=2\n")
                                 .arg(Dir.filePath(QStringLiteral("cards.pdf")));
    uint8_t Options[6] = {};
    QElapsedTimer Timer;
    Timer.start();
    if (!pmPrint(0, u"", Utf16(CardFile), u"bench", Options, 0, 0, 0, 0, 0, 0, Utf16(Settings))) {
        char16_t Error[512];
        pmLastError(Error, 512);
        std::fprintf(stderr, "%s\n", QString::fromUtf16(Error).toUtf8().constData());
        return 1;
    }
    const double Ms = Timer.nsecsElapsed() / 1e6;
    std::printf("%.1f %ld %ld %lld\n", Ms, Before, PeakKiB(),
                QFileInfo(Dir.filePath(QStringLiteral("cards.pdf"))).size());
    return 0;
}

// The preview of one card with 9999 copies: milliseconds until it is shown.
int PreviewChild()
{
    QTemporaryDir Dir;
    const QString CardFile = Dir.filePath(QStringLiteral("card.qsl"));
    BuildCard(CardFile);
    pmClearCard();
    uint8_t Options[6] = {0, 1, 1, 0, 0, 0};
    QElapsedTimer Timer;
    double Ms = -1;
    QTimer::singleShot(0, [&] {
        Ms = Timer.nsecsElapsed() / 1e6;
        if (QWidget *Window = QApplication::activeModalWidget())
            Window->close();
    });
    Timer.start();
    pmPrint(0, u"", Utf16(CardFile), u"bench", Options, 9999, 0, 0, 0, 0, 0, u"printer=pdf\npaper=card\n");
    if (Ms < 0)
        return 1;
    std::printf("%.1f\n", Ms);
    return 0;
}

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
}

struct TFigures
{
    double MsPerCard, PeakMiB, GrowthMiB, PdfMiB;
};

TFigures Measure(const QString &Self, int Cards, int Runs)
{
    std::vector<double> Ms, Peak, Growth, Size;
    for (int r = 0; r < Runs; ++r) {
        QProcess Run;
        Run.start(Self, {QStringLiteral("--child"), QString::number(Cards)});
        Run.waitForFinished(-1);
        const QList<QByteArray> F = Run.readAllStandardOutput().trimmed().split(' ');
        if (Run.exitCode() != 0 || F.size() != 4) {
            std::fprintf(stderr, "%s", Run.readAllStandardError().constData());
            std::exit(1);
        }
        Ms.push_back(F[0].toDouble() / Cards);
        Peak.push_back(F[2].toDouble() / 1024);
        Growth.push_back((F[2].toDouble() - F[1].toDouble()) / 1024);
        Size.push_back(F[3].toDouble() / (1024 * 1024));
    }
    return {Median(Ms), Median(Peak), Median(Growth), Median(Size)};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication App(argc, argv);
    const QStringList Args = App.arguments();
    if (Args.size() == 3 && Args.at(1) == QLatin1String("--child"))
        return Child(Args.at(2).toInt());
    if (Args.size() == 2 && Args.at(1) == QLatin1String("--preview-child"))
        return PreviewChild();
    const int Runs = Args.size() > 1 ? qMax(1, Args.at(1).toInt()) : 5;
    std::printf("%d filled-in 148 x 100 mm cards, 2 per A4, to PDF (median of %d runs)\n", LongJob, Runs);
    const TFigures Short = Measure(App.applicationFilePath(), ShortJob, Runs);
    const TFigures Long = Measure(App.applicationFilePath(), LongJob, Runs);
    for (const auto &[Cards, F] : {std::pair{ShortJob, Short}, std::pair{LongJob, Long}})
        std::printf("  %3d cards: %.2f ms per card, peak %.1f MiB (%.1f MiB while printing), PDF %.2f MiB\n", Cards,
                    F.MsPerCard, F.PeakMiB, F.GrowthMiB, F.PdfMiB);
    std::printf("  peak memory, %d cards / %d cards: %.2f\n", LongJob, ShortJob, Long.PeakMiB / Short.PeakMiB);
    std::vector<double> Opening;
    for (int r = 0; r < Runs; ++r) {
        QProcess Run;
        Run.start(App.applicationFilePath(), {QStringLiteral("--preview-child")});
        Run.waitForFinished(-1);
        if (Run.exitCode() != 0) {
            std::fprintf(stderr, "the preview did not open\n%s", Run.readAllStandardError().constData());
            return 1;
        }
        Opening.push_back(Run.readAllStandardOutput().trimmed().toDouble());
    }
    std::printf("  preview of 9999 copies opens in %.1f ms\n", Median(Opening));
    return 0;
}
