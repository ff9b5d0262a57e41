// Times one undo snapshot of a card with a large picture against writing the
// same number of bytes to a file, and saving and opening that card as a
// project:
//   bench_undo [runs]
// Run it under an X server (scripts/bench does).

#include "BenchRatio.h"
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

// There is no empty check; every caller here passes at least 3 values. For an even count it
// returns the upper middle value.
double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
}

// Runs Work the given number of times, timing each call on its own, and returns the median in
// milliseconds.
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
    // There are at least 3 runs, and 11 if no count is given.
    const int Runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 11;
    tvnAPI::SetProgramDir(QStringLiteral(KARDOLAN_BIN_DIR));
    QDir().mkpath(Config.path() + QStringLiteral("/Tervani/bench_undo"));

    std::unique_ptr<TMainForm> Form(TSrzForm::Create<TMainForm>());
    Form->SetFreeOnClose(false);
    Form->show();
    TQSLCard *Card = Form->Card();

    // Photo-like backgrounds under 50 components: a large one, and the
    // 6000 × 6000 picture whose snapshots are 145 MB each.
    Card->Tag = 1;
    // Fifty components of kinds 1 to 7 in turn, laid out ten to a row in five rows, 50 px apart
    // across and 60 px apart down.
    for (int i = 0; i < 50; ++i)
        Card->Add(uint8_t(1 + i % 7), true, 8 + (i % 10) * 50, 8 + (i / 10) * 60, 41, 41);
    // The 6000 × 6000 picture goes first, then the 2000 × 1500 one replaces it as the card's
    // picture.
    for (const QSize Size : {QSize(6000, 6000), QSize(2000, 1500)}) {
        QImage Photo(Size, QImage::Format_RGB32);
        for (int y = 0; y < Photo.height(); ++y)
            for (int x = 0; x < Photo.width(); ++x)
                Photo.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 3) % 256, (x ^ y) % 256));
        TPicture Background;
        Background.SetImage(Photo);
        Card->Tag = 1;
        Card->SetPicture(&Background);
        Card->Tag = 0;
        // Fewer runs for the large picture: each writes 145 MB.
        const int SizeRuns = Size.width() > 3000 ? std::max(3, Runs / 2) : Runs;

        const double Snapshot = Time(SizeRuns, [&] { Form->TakeUndoSnapshot(); });
        // The last file in the undo store is the snapshot just taken, and its size sets the byte
        // count for the plain write.
        const QString Last = Form->UndoStore().FileList().last();
        const qint64 Bytes = QFileInfo(Last).size();
        const QByteArray Same(Bytes, 'x');
        // A new file each time, kept as the snapshots are.
        QTemporaryDir Plain;
        int Count = 0;
        // Every write goes to a new file, plain1.bin, plain2.bin and so on. All of them stay until
        // Plain is destroyed.
        const double Write = Time(SizeRuns, [&] {
            QFile File(Plain.filePath(QStringLiteral("plain%1.bin").arg(++Count)));
            File.open(QIODevice::WriteOnly | QIODevice::Truncate);
            File.write(Same);
            File.flush();
        });
        std::printf("%d x %d picture: snapshot of %lld bytes   median %8.2f ms\n", Size.width(), Size.height(),
                    static_cast<long long>(Bytes), Snapshot);
        std::printf("plain write of the same bytes          median %8.2f ms\n", Write);
        std::printf("ratio snapshot / write                          %8.2f\n", Snapshot / Write);
        const QByteArray What = QStringLiteral("undo snapshot, %1 x %2 picture").arg(Size.width()).arg(Size.height()).toUtf8();
        PrintRatio(What.constData(), Snapshot, "a plain write of the same bytes", Write, "ms");
        // The number of snapshots kept is the store's index plus one.
        std::printf("undo store after %d snapshots: %d kept, %lld bytes\n", SizeRuns, Form->UndoStore().Index() + 1,
                    static_cast<long long>(Form->UndoStore().StoreBytes()));
    }

    QTemporaryDir Files;
    const QString Project = Files.filePath(QStringLiteral("bench.qslproj"));
    // Any request for a file name is answered with Project, so saving never waits for a user.
    Form->AskSaveFileName = [&](const QString &) { return Project; };
    const double Save = Time(Runs, [&] { Form->SaveProject(Project, true); });
    // Each open reads the project written by the save runs just above.
    const double Open = Time(Runs, [&] { Form->OpenProject(Project); });
    std::printf("save project (%lld bytes packed)        median %8.2f ms\n",
                static_cast<long long>(QFileInfo(Project).size()), Save);
    std::printf("open project                           median %8.2f ms\n", Open);
    Form->Card()->Tag = 1;
    return 0;
}
