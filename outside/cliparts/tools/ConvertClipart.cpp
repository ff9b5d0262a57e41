// Helper of tools/select_cliparts.py, built on demand (target
// convert_cliparts, not built by default).
//
//   convert_cliparts stats FILE...
//     prints one line per file: "ink colour width height FILE", where ink is
//     the share of pixels that differ from white once the picture is put on
//     white, and colour the share of those inked pixels that are clearly
//     coloured (not grey); "- - - - FILE" for a file that cannot be read.
//   convert_cliparts jpeg SIDE QUALITY gray|colour SOURCE TARGET
//     scales SOURCE to fit SIDE x SIDE keeping its aspect ratio, puts it on
//     white, turns it grey when asked and writes TARGET as a JPEG file.
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <cstdio>

namespace {

QImage OnWhite(const QImage &Source, int Side)
{
    QImage Scaled = Source;
    if (Side > 0 && (Source.width() > Side || Source.height() > Side))
        Scaled = Source.scaled(Side, Side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage Result(Scaled.size(), QImage::Format_RGB32);
    Result.fill(Qt::white);
    QPainter Painter(&Result);
    Painter.drawImage(0, 0, Scaled);
    return Result;
}

int Stats(const QStringList &Files)
{
    QTextStream Out(stdout);
    for (const QString &File : Files) {
        const QImage Source(File);
        if (Source.isNull()) {
            Out << "- - - - " << File << '\n';
            continue;
        }
        const QImage Image = OnWhite(Source, 128);
        qint64 Ink = 0, Coloured = 0;
        for (int Y = 0; Y < Image.height(); ++Y) {
            const QRgb *Line = reinterpret_cast<const QRgb *>(Image.constScanLine(Y));
            for (int X = 0; X < Image.width(); ++X) {
                const QColor C = QColor::fromRgb(Line[X]);
                if (qRed(Line[X]) < 245 || qGreen(Line[X]) < 245 || qBlue(Line[X]) < 245)
                    ++Ink;
                if (C.hsvSaturation() > 60 && C.value() > 40)
                    ++Coloured;
            }
        }
        const double Total = double(Image.width()) * Image.height();
        Out << QString::number(Ink / Total, 'f', 3) << ' '
            << QString::number(Ink ? double(Coloured) / Ink : 0.0, 'f', 3) << ' ' << Source.width() << ' '
            << Source.height() << ' ' << File << '\n';
    }
    return 0;
}

int Jpeg(int Side, int Quality, bool Gray, const QString &SourceFile, const QString &TargetFile)
{
    const QImage Source(SourceFile);
    if (Source.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(SourceFile));
        return 1;
    }
    QImage Image = OnWhite(Source, Side);
    if (Gray)
        Image = Image.convertToFormat(QImage::Format_Grayscale8);
    if (!Image.save(TargetFile, "JPEG", Quality)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(TargetFile));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication App(argc, argv);
    const QStringList Args = App.arguments().mid(1);
    if (Args.size() >= 1 && Args[0] == QLatin1String("stats"))
        return Stats(Args.mid(1));
    if (Args.size() == 6 && Args[0] == QLatin1String("jpeg") && (Args[3] == QLatin1String("gray") || Args[3] == QLatin1String("colour")))
        return Jpeg(Args[1].toInt(), Args[2].toInt(), Args[3] == QLatin1String("gray"), Args[4], Args[5]);
    std::fprintf(stderr, "usage: convert_cliparts stats FILE... | jpeg SIDE QUALITY gray|colour SOURCE TARGET\n");
    return 2;
}
