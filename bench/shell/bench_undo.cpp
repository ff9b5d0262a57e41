// Times one undo snapshot of a large card against writing the same number of
// bytes to a file, and saving and opening that card as a project:
//   bench_undo [runs]
// Run it under an X server (scripts/bench does).

#include "TMainForm.h"
#include "TQSLCard.h"
#include "TUndo.h"
#include "tvnAPI.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
}

double Time(int Runs, const std::function<void()> &Work)
{
    std::vector<double> Ms;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer Timer;
        Timer.start();
        Work();
        Ms.push_back(Timer.nsecsElapsed() / 1e6);
    }
    return Median(Ms);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir Config;
    qputenv("XDG_CONFIG_HOME", Config.path().toUtf8());
    QApplication App(argc, argv);
    const int Runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 11;
    tvnAPI::SetProgramDir(QStringLiteral(KARDOLAN_BIN_DIR));
    QDir().mkpath(Config.path() + QStringLiteral("/Tervani/bench_undo"));

    std::unique_ptr<TMainForm> Form(TSrzForm::Create<TMainForm>());
    Form->SetFreeOnClose(false);
    Form->show();
    TQSLCard *Card = Form->Card();

    // A 2000 × 1500 photo-like background and 50 components.
    QImage Photo(2000, 1500, QImage::Format_RGB32);
    for (int y = 0; y < Photo.height(); ++y)
        for (int x = 0; x < Photo.width(); ++x)
            Photo.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 3) % 256, (x ^ y) % 256));
    TPicture Background;
    Background.SetImage(Photo);
    Card->Tag = 1;
    Card->SetPicture(&Background);
    for (int i = 0; i < 50; ++i)
        Card->Add(uint8_t(1 + i % 7), true, 8 + (i % 10) * 50, 8 + (i / 10) * 60, 41, 41);
    Card->Tag = 0;

    const double Snapshot = Time(Runs, [&] { Form->TakeUndoSnapshot(); });
    const QString Last = Form->UndoStore().FileList().last();
    const qint64 Bytes = QFileInfo(Last).size();
    const QByteArray Same(Bytes, 'x');
    int Count = 0;
    // A new file each time, as every snapshot is.
    const double Write = Time(Runs, [&] {
        QFile File(Form->UndoStore().TempDir() + QStringLiteral("plain%1.bin").arg(++Count));
        File.open(QIODevice::WriteOnly | QIODevice::Truncate);
        File.write(Same);
        File.flush();
    });
    std::printf("snapshot of %lld bytes                 median %8.2f ms\n", static_cast<long long>(Bytes), Snapshot);
    std::printf("plain write of the same bytes          median %8.2f ms\n", Write);
    std::printf("ratio snapshot / write                          %8.2f\n", Snapshot / Write);

    QTemporaryDir Files;
    const QString Project = Files.filePath(QStringLiteral("bench.qslproj"));
    Form->AskSaveFileName = [&](const QString &) { return Project; };
    const double Save = Time(Runs, [&] { Form->SaveProject(Project, true); });
    const double Open = Time(Runs, [&] { Form->OpenProject(Project); });
    std::printf("save project (%lld bytes packed)        median %8.2f ms\n",
                static_cast<long long>(QFileInfo(Project).size()), Save);
    std::printf("open project                           median %8.2f ms\n", Open);
    Form->Card()->Tag = 1;
    return 0;
}
