// Times the export of the 200-component card in every export format and
// compares time and file size with PNG:
//   bench_export [runs]
// Run it under an X server (scripts/bench does).

#include "BenchRatio.h"
#include "BusyCard.h"
#include "PictureWriter.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

using namespace BusyCard;

// Times the export of a populated 559 by 378 card in six formats, calling WriteDrawing Runs times
// per format, and then prints median milliseconds and file sizes. Each figure is also shown as a
// ratio to the first row, the screen-resolution PNG.
int main(int argc, char **argv)
{
    QApplication App(argc, argv);
    // atoi gives 0 for a non-numeric argument, so it and any value below 1 become one run. Without
    // an argument there are 15 runs.
    const int Runs = argc > 1 ? qMax(1, atoi(argv[1])) : 15;
    TQSLCard Card;
    Card.resize(559, 378);
    Populate(Card);
    QTemporaryDir Dir;
    const auto Paint = [&Card](QPainter &Painter) { Card.DrawToCanvas(Painter, false); };

    struct TRow
    {
        const char *Name;
        TPictureFormat Format;
        int Dpi;
        double Ms = 0;
        qint64 Bytes = 0;
    };
    // Keep the screen PNG first, because every ratio below divides by Rows[0].
    std::vector<TRow> Rows = {{"PNG, screen", TPictureFormat::Png, 0},   {"EMF", TPictureFormat::Emf, 0},
                              {"PDF", TPictureFormat::Pdf, 0},           {"SVG", TPictureFormat::Svg, 0},
                              {"PNG, 300 dpi", TPictureFormat::Png, 300}, {"JPEG, 300 dpi", TPictureFormat::Jpeg, 300}};
    for (TRow &Row : Rows) {
        // Every run of every format overwrites this one path. So the size read afterwards is that
        // of the file from this row's last run.
        const QString File = Dir.filePath(QStringLiteral("card"));
        QString Error;
        const std::vector<double> Ms = Time(Runs, [&] {
            if (!WriteDrawing(Paint, Card.size(), Row.Format, Row.Dpi, File, Error))
                std::fprintf(stderr, "%s\n", Error.toUtf8().constData());
        });
        Report((std::string("export ") + Row.Name).c_str(), Ms);
        Row.Ms = Median(Ms);
        Row.Bytes = QFileInfo(File).size();
    }
    std::printf("\n%-16s %12s %10s %12s %10s\n", "format", "median ms", "x PNG", "bytes", "x PNG");
    for (const TRow &Row : Rows)
        std::printf("%-16s %12.2f %10.2f %12lld %10.2f\n", Row.Name, Row.Ms, Row.Ms / Rows[0].Ms,
                    static_cast<long long>(Row.Bytes), double(Row.Bytes) / double(Rows[0].Bytes));
    // Starts at 1 so the PNG baseline is not compared with itself.
    for (size_t i = 1; i < Rows.size(); ++i) {
        const std::string What = std::string("export ") + Rows[i].Name;
        PrintRatio((What + ", time").c_str(), Rows[i].Ms, "PNG at screen resolution", Rows[0].Ms, "ms");
        PrintRatio((What + ", size").c_str(), Rows[i].Bytes / 1024.0, "PNG at screen resolution", Rows[0].Bytes / 1024.0,
                   "KiB");
    }
    return 0;
}
