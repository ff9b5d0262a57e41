// Benchmark of kardolan-cli merge: N different QSOs (N call signs, one card
// each) onto 148 × 100 mm cards with a background photograph, two cards on
// an A4 sheet, to PDF; for N = 500, 2000 and 5000 by default. Each merge
// runs as its own process; its time and peak memory (ru_maxrss from wait4)
// are its own.
//
// Usage: bench_merge [--qsos N,N,...] [--dir FOLDER] [--keep]   (--keep leaves
// the card, the logs and the PDFs in the folder it names, to look at)
#include "BenchRatio.h"
#include "MeasuredRun.h"
#include "TQSLCard.h"
#include "TQSLDataLabel.h"
#include "TQSLImage.h"
#include "TSafeFileDevice.h"

#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// A card as hams design them: a photograph under everything, the own call
// sign large, the QSO table of grouped fields.
void MakeCard(const QString &FileName)
{
    TQSLCard Card;
    Card.resize(559, 378);
    QImage Photo(559, 378, QImage::Format_RGB32);
    for (int y = 0; y < Photo.height(); ++y)
        for (int x = 0; x < Photo.width(); ++x)
            Photo.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 3) % 256, (x * y / 64) % 256));
    static_cast<TQSLImage *>(Card.Items(Card.Add(qkImage, true, 0, 0, 559, 378)))->Picture().SetImage(Photo);
    auto *Own = static_cast<TQSLDataLabel *>(Card.Items(Card.Add(qkData, true, 20, 10, 400, 60)));
    Own->SetFieldName(u"Мой позывной"_s);
    Own->SetFont({u"DejaVu Sans"_s, 36, 1, 0x000080});
    Own->SetNoGrouping(true);
    const char16_t *Fields[] = {u"Позывной", u"Дата", u"UTC", u"Диапазон", u"Вид", u"RST(T)"};
    for (int i = 0; i < 6; ++i) {
        auto *Data = static_cast<TQSLDataLabel *>(Card.Items(Card.Add(qkData, true, 20 + i * 88, 250, 84, 40)));
        Data->SetFieldName(QString::fromUtf16(Fields[i]));
        Data->SetFont({u"DejaVu Sans"_s, 10, 0, 0});
        Data->SetNoGrouping(i == 0);
    }
    Card.SaveToFile(FileName, false);
}

QByteArray Field(const char *Name, const QByteArray &Value)
{
    return '<' + QByteArray(Name) + ':' + QByteArray::number(Value.size()) + '>' + Value + ' ';
}

QByteArray MakeLog(int Count)
{
    QByteArray Out = "<ADIF_VER:5>3.1.4<EOH>\n";
    for (int i = 0; i < Count; ++i) {
        // Every QSO with another station: a call sign of its own.
        const QByteArray Call = "R" + QByteArray(1, char('A' + i % 26)) + QByteArray::number(i % 10)
                                + QByteArray(1, char('A' + i / 260 % 26)) + QByteArray(1, char('A' + i / 10 % 26))
                                + QByteArray(1, char('A' + i / 6760 % 26));
        Out += Field("CALL", Call) + Field("QSO_DATE", QDate(2024, 1, 1).addDays(i / 200).toString(u"yyyyMMdd"_s).toLatin1())
               + Field("TIME_ON", "1200") + Field("BAND", "20m") + Field("MODE", "SSB") + Field("RST_SENT", "59")
               + Field("STATION_CALLSIGN", "R3XX") + Field("QSL_SENT", "R") + "<EOR>\n";
    }
    return Out;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    QList<int> Counts{500, 2000, 5000};
    QString Folder = QDir::tempPath();
    const QStringList Args = App.arguments();
    const bool Keep = Args.contains(u"--keep"_s);
    for (int i = 1; i + 1 < Args.size(); i += 2) {
        if (Args[i] == u"--qsos") {
            Counts.clear();
            for (const QString &N : Args[i + 1].split(u','))
                Counts.append(N.toInt());
        } else if (Args[i] == u"--dir") {
            Folder = Args[i + 1];
        }
    }
    QTemporaryDir Dir(Folder + u"/bench_merge-XXXXXX"_s);
    if (!Dir.isValid())
        return 1;
    if (Keep) {
        Dir.setAutoRemove(false);
        std::printf("files: %s\n", qPrintable(Dir.path()));
    }
    const QString CardFile = Dir.filePath(u"card.qsl"_s);
    MakeCard(CardFile);
    std::printf("card: 148 x 100 mm with a background photograph, two on an A4 sheet\n");
    // The smallest merge is the baseline: time, memory and PDF bytes per QSO
    // should not grow with the length of the log.
    int FirstCount = 0;
    TMeasuredRun First;
    qint64 FirstBytes = 0;
    for (const int Count : Counts) {
        const QString Log = Dir.filePath(u"log%1.adi"_s.arg(Count)), Pdf = Dir.filePath(u"cards%1.pdf"_s.arg(Count));
        QString Error;
        if (!TSafeFileDevice::WriteFile(Log, MakeLog(Count), &Error)) {
            std::fprintf(stderr, "bench_merge: %s\n", Error.toUtf8().constData());
            return 1;
        }
        const TMeasuredRun Run = RunMeasured({QStringLiteral(KARDOLAN_CLI), u"merge"_s, CardFile, Log, u"--pdf"_s, Pdf, u"--paper"_s,
                                u"a4"_s, u"--sheet"_s, u"--margin"_s, u"5"_s});
        if (Run.Code != 0) {
            std::fprintf(stderr, "bench_merge: merge of %d QSOs failed (%d)\n", Count, Run.Code);
            return 1;
        }
        std::printf("%5d QSOs: %7.2f s, peak memory %6.1f MiB, %s", Count, Run.Seconds, Run.PeakMiB,
                    Run.Out.constData());
        const qint64 Bytes = QFileInfo(Pdf).size();
        if (!FirstCount) {
            FirstCount = Count;
            First = Run;
            FirstBytes = Bytes;
            continue;
        }
        const QByteArray Baseline = u"%1 QSOs"_s.arg(FirstCount).toUtf8();
        const QByteArray What = u"merge of %1 QSOs"_s.arg(Count).toUtf8();
        PrintRatio((What + ", time per 1000 QSOs").constData(), Run.Seconds * 1000 / Count, Baseline.constData(),
                   First.Seconds * 1000 / FirstCount, "s");
        PrintRatio((What + ", peak memory").constData(), Run.PeakMiB, Baseline.constData(), First.PeakMiB, "MiB");
        PrintRatio((What + ", PDF bytes per QSO").constData(), double(Bytes) / Count, Baseline.constData(),
                   double(FirstBytes) / FirstCount, "B");
    }
    return 0;
}
