// Times "Выделить все" and then "Удалить" on a card of many components,
// through the designer's own commands, against deleting all of them at once
// without a selection:
//   bench_selectall [runs [components]]
// Run it under an X server (scripts/bench does). Each step is followed by the
// window's own updating and painting, as a user waits for it.

#include "BenchRatio.h"
#include "BusyCard.h"
#include "TMainForm.h"
#include "TQSLCard.h"
#include "tvnAPI.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir Config;
    qputenv("XDG_CONFIG_HOME", Config.path().toUtf8());
    QApplication App(argc, argv);
    const int Runs = argc > 1 ? std::max(5, std::atoi(argv[1])) : 7;
    const int Count = argc > 2 ? std::max(100, std::atoi(argv[2])) : 20000;
    tvnAPI::SetProgramDir(QStringLiteral(KARDOLAN_BIN_DIR));
    QDir().mkpath(Config.path() + QStringLiteral("/Tervani/bench_selectall"));

    std::unique_ptr<TMainForm> Form(TSrzForm::Create<TMainForm>());
    Form->SetFreeOnClose(false);
    Form->resize(1400, 1000);
    Form->show();
    Form->NewProject(false);
    TQSLCard *Card = Form->Card();
    QByteArray Bytes = BusyCard::ManyComponentsStream(Count);

    // Whatever a step leaves to the event loop (polishing, then the repaint
    // that follows it) is done before the next one is timed.
    auto Settle = [&] {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            App.processEvents();
        }
    };
    // The layout is put back between runs as undo does it: no snapshot of its own.
    auto Reload = [&] {
        Card->Tag = 1;
        QBuffer Buffer(&Bytes);
        Buffer.open(QIODevice::ReadOnly);
        Card->LoadFromStream(Buffer);
        Card->Tag = 0;
        Form->UpdateCommands();
        Settle();
    };

    std::vector<double> SelectMs, DeleteMs, BothMs, AllMs;
    for (int r = 0; r < Runs; ++r) {
        Reload();
        if (!Form->mnuSelectAll->isEnabled()) {
            std::printf("\"Выделить все\" is disabled with %d components\n", Card->ItemCount());
            return 1;
        }
        QElapsedTimer Timer;
        Timer.start();
        Form->mnuSelectAll->trigger();
        Settle();
        SelectMs.push_back(Timer.nsecsElapsed() / 1e6);
        if (Card->SelectedCount() != Count || !Form->mnuDelete->isEnabled()) {
            std::printf("select all chose %d of %d components\n", Card->SelectedCount(), Count);
            return 1;
        }
        Timer.restart();
        Form->mnuDelete->trigger();
        Settle();
        DeleteMs.push_back(Timer.nsecsElapsed() / 1e6);
        BothMs.push_back(SelectMs.back() + DeleteMs.back());
        if (Card->ItemCount() != 0) {
            std::printf("delete left %d components\n", Card->ItemCount());
            return 1;
        }

        Reload();
        Timer.restart();
        Card->DeleteAllComponents();
        Form->UpdateCommands();
        Settle();
        AllMs.push_back(Timer.nsecsElapsed() / 1e6);
    }
    char What[96];
    std::snprintf(What, sizeof What, "select all, %d components", Count);
    BusyCard::Report(What, SelectMs);
    std::snprintf(What, sizeof What, "delete the selection of %d", Count);
    BusyCard::Report(What, DeleteMs);
    std::snprintf(What, sizeof What, "select all + delete, %d", Count);
    BusyCard::Report(What, BothMs);
    std::snprintf(What, sizeof What, "delete all without selecting, %d", Count);
    BusyCard::Report(What, AllMs);
    PrintRatio("select all + delete", BusyCard::Median(BothMs), "delete all without selecting",
               BusyCard::Median(AllMs), "ms", 3);
    Card->Tag = 1;
    return 0;
}
