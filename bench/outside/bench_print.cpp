// Prints filled-in 148 x 100 mm cards, two per A4 sheet, into a PDF through
// the print manager, and reports the time per card and the peak memory for a
// short and a long job, each in a fresh process; the size of the PDF of 5000
// cards; the size of the short job's PDF against a label program's PDF of
// the same merge (glabels-3-batch, when installed: the same card, the same
// values from a CSV file; it embeds the photograph once per card, so 5000
// cards are beyond it), and, to compare the drawing itself, the same against
// the same merge without the photograph at 1000 cards (the label program
// keeps its whole merge in memory, which grows with the square of the cards:
// 0.6 GB at 1000, 2.2 GB at 2000, more than 11 GB at 5000, still running
// after six minutes); then the time the preview window takes to open with
// the most copies it allows:
//   bench_print [runs]
// Run it under an X server (scripts/bench does). The peak memory of the long
// job must not exceed the short one's by more than the queued values.

#include "BenchRatio.h"
#include "TQSLCard.h"
#include "TQSLDataLabel.h"
#include "TQSLImage.h"
#include "TSafeFileDevice.h"
#include "tvnpmw.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int ShortJob = 50;
constexpr int LongJob = 500;
constexpr int SizeJob = 5000;
constexpr int DrawingJob = 1000;

const char *const Fields[] = {"Позывной", "Дата", "UTC", "Диапазон", "Вид", "RST(T)", "Имя", "QTH"};

// The data components' places in zoom-1 pixels, and the photograph's.
QRect FieldPlace(int I)
{
    return {16 + (I % 2) * 270, 180 + (I / 2) * 44, 250, 40};
}
const QRect PhotoPlace(300, 8, 250, 160);
const QRect TextPlace(16, 140, 400, 30);
const QRect BandPlace(0, 0, 290, 20);

QImage Photo()
{
    QImage Image(1600, 1000, QImage::Format_RGB32);
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            Image.setPixel(x, y, qRgb(x * 255 / 1600, y * 255 / 1000, (x ^ y) & 0xFF));
    return Image;
}

// The values of card I, at the indexes of their data fields.
TQSLDataPrint CardValues(int I)
{
    TQSLDataPrint Values;
    Values[0] = QStringLiteral("%1.%2.2026").arg(1 + I % 28).arg(1 + I % 12);
    Values[1] = QStringLiteral("%1:%2").arg(I % 24, 2, 10, QLatin1Char('0')).arg(I % 60, 2, 10, QLatin1Char('0'));
    Values[2] = QStringLiteral("14 MHz");
    Values[3] = I % 2 ? QStringLiteral("CW") : QStringLiteral("SSB");
    Values[4] = QStringLiteral("R%1AB%2").arg(I % 10).arg(QChar(u'A' + I % 26));
    Values[5] = QStringLiteral("Оператор %1").arg(I);
    Values[6] = QStringLiteral("Город %1").arg(I * 7);
    Values[7] = QStringLiteral("599");
    return Values;
}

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
// photograph of 1600 x 1000 pixels (unless WithPhoto is false) and a
// gradient band.
void BuildCard(const QString &FileName, bool WithPhoto = true)
{
    TQSLCard Card;
    Card.resize(559, 378);
    for (int i = 0; i < 8; ++i) {
        const QRect Place = FieldPlace(i);
        auto *Data = static_cast<TQSLDataLabel *>(
            Card.Items(Card.Add(qkData, true, Place.x(), Place.y(), Place.width(), Place.height())));
        Data->SetFieldName(QString::fromUtf8(Fields[i]));
        Data->SetFont({QStringLiteral("Verdana"), i == 0 ? 24 : 12, uint8_t(i == 0 ? fsBold : 0), 0x000080});
    }
    TQSLComponent *Text = Card.Items(Card.Add(qkText, true, TextPlace.x(), TextPlace.y(), TextPlace.width(), TextPlace.height()));
    Text->SetCaption(QStringLiteral("Confirming our QSO, 73!"));
    if (WithPhoto) {
        auto *Image = static_cast<TQSLImage *>(
            Card.Items(Card.Add(qkImage, true, PhotoPlace.x(), PhotoPlace.y(), PhotoPlace.width(), PhotoPlace.height())));
        Image->Picture().SetImage(Photo());
    }
    TQSLComponent *Band = Card.Items(Card.Add(qkRectangle, true, BandPlace.x(), BandPlace.y(), BandPlace.width(), BandPlace.height()));
    Band->SetFillStyle(fsGradient);
    Band->SetForeColor(0xF08030);
    Band->SetForeColor2(0x30F0F0);
    Card.SaveToFile(FileName, false);
}

const char16_t *Utf16(const QString &Text)
{
    return reinterpret_cast<const char16_t *>(Text.utf16());
}

// One job in this process: "milliseconds peak-before peak-after bytes".
int Child(int Cards, bool WithPhoto)
{
    QTemporaryDir Dir;
    const QString CardFile = Dir.filePath(QStringLiteral("card.qsl"));
    BuildCard(CardFile, WithPhoto);
    pmClearCard();
    for (int i = 0; i < Cards; ++i) {
        const TQSLDataPrint Values = CardValues(i);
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

// The same merge in a label program: the card as a glabels document (two
// on an A4 sheet, the photograph, the text, the band as a plain box, the
// eight fields filled from a CSV file of the same values) printed to PDF by
// glabels-3-batch. Its size in MiB; 0 when the program is missing or fails.
double LabelProgramPdfMiB(int Cards, bool WithPhoto)
{
    const QString Batch = QStandardPaths::findExecutable(QStringLiteral("glabels-3-batch"));
    if (Batch.isEmpty()) {
        std::printf("  glabels-3-batch not installed: no label program to compare with\n");
        return 0;
    }
    QTemporaryDir Dir;
    const auto Mm = [](int Pixels) { return QString::number(Pixels * 25.4 / 96, 'f', 2) + QStringLiteral("mm"); };
    const auto Box = [&](const QRect &R) {
        return QStringLiteral("x=\"%1\" y=\"%2\" w=\"%3\" h=\"%4\" a0=\"1\" a1=\"0\" a2=\"0\" a3=\"1\" a4=\"0\" a5=\"0\"")
            .arg(Mm(R.x()), Mm(R.y()), Mm(R.width()), Mm(R.height()));
    };
    QByteArray Png;
    QBuffer PngBuffer(&Png);
    PngBuffer.open(QIODevice::WriteOnly);
    Photo().save(&PngBuffer, "PNG");
    QString Objects = QStringLiteral("<Object-box %1 line_width=\"0pt\" line_color=\"0x00000000\" fill_color=\"0x3080f0ff\"/>\n"
                                     "%2"
                                     "<Object-text %3 justify=\"Left\" valign=\"Top\" auto_shrink=\"False\"><Span "
                                     "font_family=\"Sans\" font_size=\"8\" font_weight=\"Regular\" font_italic=\"False\" "
                                     "color=\"0x000000ff\" line_spacing=\"1\">Confirming our QSO, 73!</Span></Object-text>\n")
                          .arg(Box(BandPlace),
                               WithPhoto ? QStringLiteral("<Object-image %1 src=\"photo.png\"/>\n").arg(Box(PhotoPlace))
                                         : QString(),
                               Box(TextPlace));
    // The CSV columns are the values' indexes; each field shows its own.
    const int Index[] = {4, 0, 1, 2, 3, 7, 5, 6};
    for (int i = 0; i < 8; ++i)
        Objects += QStringLiteral("<Object-text %1 justify=\"Left\" valign=\"Top\" auto_shrink=\"False\"><Span "
                                  "font_family=\"Verdana\" font_size=\"%2\" font_weight=\"%3\" font_italic=\"False\" "
                                  "color=\"0x800000ff\" line_spacing=\"1\"><Field name=\"V%4\"/></Span></Object-text>\n")
                       .arg(Box(FieldPlace(i)))
                       .arg(i == 0 ? 24 : 12)
                       .arg(i == 0 ? QStringLiteral("Bold") : QStringLiteral("Regular"))
                       .arg(Index[i]);
    const QString Document =
        QStringLiteral("<?xml version=\"1.0\"?>\n<Glabels-document xmlns=\"http://glabels.org/xmlns/3.0/\">\n"
                       "<Template brand=\"Bench\" part=\"QSL\" size=\"A4\" description=\"148 x 100\">\n"
                       "<Meta category=\"card\"/>\n"
                       "<Label-rectangle id=\"0\" width=\"%1\" height=\"%2\" round=\"0mm\" x_waste=\"0mm\" y_waste=\"0mm\">\n"
                       "<Markup-margin size=\"0mm\"/>\n"
                       "<Layout nx=\"1\" ny=\"2\" x0=\"5mm\" y0=\"5mm\" dx=\"%1\" dy=\"102mm\"/>\n"
                       "</Label-rectangle>\n</Template>\n<Objects id=\"0\" rotate=\"False\">\n%3</Objects>\n"
                       "<Merge type=\"Text/Comma/Line1Keys\" src=\"values.csv\"/>\n</Glabels-document>\n")
            .arg(Mm(559), Mm(378), Objects);
    QByteArray Csv = "V0,V1,V2,V3,V4,V5,V6,V7\n";
    for (int i = 0; i < Cards; ++i) {
        const TQSLDataPrint Values = CardValues(i);
        Csv += QStringList(Values.begin(), Values.begin() + 8).join(QLatin1Char(',')).toUtf8() + '\n';
    }
    QString Error;
    if (!TSafeFileDevice::WriteFile(Dir.filePath(QStringLiteral("photo.png")), Png, &Error)
        || !TSafeFileDevice::WriteFile(Dir.filePath(QStringLiteral("values.csv")), Csv, &Error)
        || !TSafeFileDevice::WriteFile(Dir.filePath(QStringLiteral("cards.glabels")), Document.toUtf8(), &Error)) {
        std::fprintf(stderr, "%s\n", Error.toUtf8().constData());
        return 0;
    }
    QProcess Run;
    Run.setWorkingDirectory(Dir.path());
    Run.start(Batch, {QStringLiteral("-o"), QStringLiteral("cards.pdf"), QStringLiteral("cards.glabels")});
    const QString Pdf = Dir.filePath(QStringLiteral("cards.pdf"));
    if (!Run.waitForFinished(-1) || Run.exitCode() != 0 || !QFileInfo::exists(Pdf)) {
        std::printf("  glabels-3-batch failed: no label program to compare with\n");
        return 0;
    }
    return QFileInfo(Pdf).size() / (1024.0 * 1024.0);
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

TFigures Measure(const QString &Self, int Cards, int Runs, bool WithPhoto = true)
{
    std::vector<double> Ms, Peak, Growth, Size;
    for (int r = 0; r < Runs; ++r) {
        QProcess Run;
        QStringList Args{QStringLiteral("--child"), QString::number(Cards)};
        if (!WithPhoto)
            Args << QStringLiteral("--no-photo");
        Run.start(Self, Args);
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
    if (Args.size() >= 3 && Args.at(1) == QLatin1String("--child"))
        return Child(Args.at(2).toInt(), !Args.contains(QLatin1String("--no-photo")));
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
    const QByteArray LongName = QStringLiteral("%1 cards").arg(LongJob).toUtf8();
    const QByteArray ShortName = QStringLiteral("%1 cards").arg(ShortJob).toUtf8();
    PrintRatio((LongName + ", time per card").constData(), Long.MsPerCard, ShortName.constData(), Short.MsPerCard, "ms");
    PrintRatio((LongName + ", peak memory").constData(), Long.PeakMiB, ShortName.constData(), Short.PeakMiB, "MiB");
    // The PDF's size does not vary from run to run.
    const TFigures Size = Measure(App.applicationFilePath(), SizeJob, 1);
    const TFigures Plain = Measure(App.applicationFilePath(), SizeJob, 1, false);
    std::printf("  %d cards: PDF %.2f MiB, %.2f ms per card; without the photograph %.2f MiB\n", SizeJob, Size.PdfMiB,
                Size.MsPerCard, Plain.PdfMiB);
    if (const double Label = LabelProgramPdfMiB(ShortJob, true); Label > 0)
        PrintRatio(QStringLiteral("PDF of %1 cards").arg(ShortJob).toUtf8().constData(), Short.PdfMiB,
                   "a label program's PDF of the same merge (glabels-3-batch)", Label, "MiB", 1.0);
    const TFigures Drawing = Measure(App.applicationFilePath(), DrawingJob, 1, false);
    if (const double Label = LabelProgramPdfMiB(DrawingJob, false); Label > 0)
        PrintRatio(QStringLiteral("PDF of %1 cards without the photograph").arg(DrawingJob).toUtf8().constData(),
                   Drawing.PdfMiB, "a label program's PDF of the same merge (glabels-3-batch)", Label, "MiB", 1.0);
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
