// Times the card's painting and group dragging on a busy card:
//   bench_card [runs [components of the large card]]
// Run it under an X server (scripts/bench does). Prints the median and the
// spread of each figure, and the repaint figures against their baselines.

#include "BenchRatio.h"
#include "BusyCard.h"
#include "TQSLCard.h"
#include "TQSLDataLabel.h"
#include "TQSLImage.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace BusyCard;

void Send(QWidget *Target, QEvent::Type Type, const QPoint &Pos, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Mods)
{
    QMouseEvent Event(Type, Pos, Target->mapToGlobal(Pos), Qt::LeftButton, Buttons, Mods);
    QApplication::sendEvent(Target, &Event);
}

double Seconds(const std::function<void()> &Work)
{
    QElapsedTimer Timer;
    Timer.start();
    Work();
    return Timer.nsecsElapsed() / 1e9;
}

double CpuMs()
{
    timespec T{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
    return T.tv_sec * 1e3 + T.tv_nsec / 1e6;
}

// Milliseconds of processor time the whole process spends on Work: unlike
// the wall clock it leaves out what the other programs of a loaded machine
// take, and the X server's own share.
double CpuTime(const std::function<void()> &Work)
{
    const double Start = CpuMs();
    Work();
    return CpuMs() - Start;
}

// Shows a ready-made picture of the card, the least a repaint can cost.
class TPictureWindow : public QWidget
{
public:
    explicit TPictureWindow(const QImage &Picture)
        : FPicture(Picture)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(Picture.size());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter Painter(this);
        Painter.drawImage(0, 0, FPicture);
    }

private:
    QImage FPicture;
};

void WaitExposed(QApplication &App, QWidget &Window)
{
    QElapsedTimer Wait;
    Wait.start();
    while (!Window.windowHandle()->isExposed() && Wait.elapsed() < 5000)
        App.processEvents(QEventLoop::AllEvents, 50);
}

void Load(TQSLCard &Card, QByteArray &Bytes)
{
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::ReadOnly);
    Card.LoadFromStream(Buffer);
}

// Loading, deleting, reloading (what undo does) and closing a card of Count
// components, on a hidden card as the command-line tool has it and on a
// shown one as in the designer.
void TimeManyComponents(QApplication &App, int Count, int Runs)
{
    QByteArray Bytes = ManyComponentsStream(Count);
    for (const bool Shown : {false, true}) {
        std::vector<double> LoadS, DeleteS, SelectionS, ReloadS, CloseS, TotalS;
        for (int r = 0; r < Runs; ++r) {
            auto Card = std::make_unique<TQSLCard>();
            if (Shown) {
                Card->show();
                App.processEvents();
            }
            LoadS.push_back(Seconds([&] { Load(*Card, Bytes); }));
            if (Shown)
                App.processEvents();
            DeleteS.push_back(Seconds([&] { Card->DeleteAllComponents(); }));
            Load(*Card, Bytes);
            if (Shown)
                App.processEvents();
            SelectionS.push_back(Seconds([&] {
                Card->SelectAll();
                Card->DeleteMultiComponents();
            }));
            Load(*Card, Bytes);
            ReloadS.push_back(Seconds([&] { Load(*Card, Bytes); }));
            if (Shown)
                App.processEvents();
            CloseS.push_back(Seconds([&] { Card.reset(); }));
            TotalS.push_back(LoadS.back() + CloseS.back());
        }
        auto Print = [&](const char *What, const std::vector<double> &S) {
            std::printf("%-18s %s card, %d components: median %8.3f s   min %8.3f   max %8.3f\n", What,
                        Shown ? "shown " : "hidden", Count, Median(S), *std::min_element(S.begin(), S.end()),
                        *std::max_element(S.begin(), S.end()));
        };
        Print("load", LoadS);
        Print("delete all", DeleteS);
        Print("select all, delete", SelectionS);
        Print("load over loaded", ReloadS);
        Print("close", CloseS);
        Print("load + close", TotalS);
    }
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication App(argc, argv);
    const int Runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 21;

    TQSLCard Card;
    Card.resize(580, 500);
    Card.SetShowGrid(true);
    Populate(Card);
    Card.show();
    WaitExposed(App, Card);

    // The target picture is made once per zoom: only the painting is timed.
    QImage Target;
    auto Export = [&] {
        if (Target.size() != Card.size())
            Target = QImage(Card.size(), QImage::Format_RGB32);
        QPainter Painter(&Target);
        Card.DrawToCanvas(Painter, false);
    };
    Report("DrawToCanvas, 200 components, zoom 1", Time(Runs, Export));
    Report("screen repaint, 200 components, zoom 1", Time(Runs, [&] { Card.repaint(); }));
    for (int z = 2; z <= 5; ++z)
        Card.ZoomIn();
    Report("DrawToCanvas, 200 components, zoom 5", Time(Runs, Export));
    Report("screen repaint, 200 components, zoom 5", Time(Runs, [&] { Card.repaint(); }));
    {
        // The whole card repainted in its window against a window that only
        // copies a ready-made picture of it: processor time, as the wall
        // clock of a loaded machine mostly measures the others.
        TPictureWindow Copy(Card.grab().toImage().convertToFormat(QImage::Format_RGB32));
        Copy.show();
        WaitExposed(App, Copy);
        // Taken in turns, so that both see the same load of the machine.
        std::vector<double> Repaint, Copying;
        for (int r = 0; r < Runs; ++r) {
            Repaint.push_back(CpuTime([&] { Card.repaint(); }));
            Copying.push_back(CpuTime([&] { Copy.repaint(); }));
        }
        Report("full-card repaint, zoom 5, CPU", Repaint);
        Report("copying its picture to a window, CPU", Copying);
        PrintRatio("full-card repaint, 200 components, zoom 5, CPU", Median(Repaint),
                   "copying a ready-made picture of the card to the window", Median(Copying), "ms", 2.0);
    }
    for (int z = 5; z > 1; --z)
        Card.ZoomOut();

    {
        // The designer's view: the card at zoom 5 in a 1600 x 1200 window
        // that scrolls it, showing a viewport's worth from its middle. The
        // whole card is asked to repaint; what the window shows is painted.
        QScrollArea Area;
        Area.resize(1600, 1200);
        auto *Viewed = new TQSLCard;
        Viewed->resize(580, 500);
        Viewed->SetShowGrid(true);
        Populate(*Viewed);
        // A background photograph under the components, as most cards have.
        QImage Photo(578, 498, QImage::Format_RGB32);
        for (int y = 0; y < Photo.height(); ++y)
            for (int x = 0; x < Photo.width(); ++x)
                Photo.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
        TPicture Background;
        Background.SetImage(Photo);
        Viewed->SetPicture(&Background);
        for (int z = 2; z <= 5; ++z)
            Viewed->ZoomIn();
        Area.setWidget(Viewed);
        Area.show();
        WaitExposed(App, Area);
        Area.horizontalScrollBar()->setValue(Area.horizontalScrollBar()->maximum() / 2);
        Area.verticalScrollBar()->setValue(Area.verticalScrollBar()->maximum() / 2);
        App.processEvents();
        // Each viewport repaint is followed by a paint of the whole card, so
        // that both see the same load of the machine.
        QImage Whole(Viewed->size(), QImage::Format_RGB32);
        std::vector<double> ViewportMs, WholeMs, ViewportCpu, WholeCpu;
        Viewed->repaint();
        Viewed->render(&Whole);
        auto Spend = [](std::vector<double> &Wall, std::vector<double> &Cpu, const std::function<void()> &Work) {
            double WallS = 0;
            Cpu.push_back(CpuTime([&] { WallS = Seconds(Work); }));
            Wall.push_back(WallS * 1e3);
        };
        for (int r = 0; r < Runs; ++r) {
            Spend(ViewportMs, ViewportCpu, [&] { Viewed->repaint(); });
            Spend(WholeMs, WholeCpu, [&] { Viewed->render(&Whole); });
        }
        Report("viewport repaint, 200 components, zoom 5", ViewportMs);
        // The same card painted whole, everything the viewport hides included.
        Report("whole-card paint, same card, zoom 5", WholeMs);
        Report("viewport repaint, CPU", ViewportCpu);
        Report("whole-card paint, CPU", WholeCpu);
        PrintRatio("viewport repaint, 200 components, zoom 5", Median(ViewportMs), "whole-card paint, same card",
                   Median(WholeMs), "ms", 0.15);
        PrintRatio("viewport repaint, 200 components, zoom 5, CPU", Median(ViewportCpu),
                   "whole-card paint, same card", Median(WholeCpu), "ms", 0.15);
    }

    // Gather 50 components with Ctrl-clicks, then drag the group by one grid
    // step per mouse move, back and forth.
    Card.SelectComponent(0);
    for (int i = 1; i < 50; ++i) {
        TQSLComponent *C = Card.Items(i * 4 % 200);
        Send(C, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::ControlModifier);
        Send(C, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::NoButton, Qt::ControlModifier);
    }
    std::printf("multi-selection: %d components\n", Card.SelectedCount());
    const QPoint Grip = Card.Items(0)->geometry().center();
    Send(&Card, QEvent::MouseButtonPress, Grip, Qt::LeftButton, Qt::NoModifier);
    int Step = 0;
    auto DragStep = [&] {
        const QPoint To = Grip + QPoint((++Step % 2) * Card.GridSize(), 0);
        Send(&Card, QEvent::MouseMove, To, Qt::LeftButton, Qt::NoModifier);
    };
    Report("group drag step, 50 of 200 selected", Time(Runs * 5, DragStep));
    Report("group drag step + screen repaint", Time(Runs, [&] {
               DragStep();
               Card.repaint();
           }));
    Send(&Card, QEvent::MouseButtonRelease, Grip, Qt::NoButton, Qt::NoModifier);

    const int Many = argc > 2 ? std::max(100, std::atoi(argv[2])) : 20000;
    TimeManyComponents(App, Many, std::max(3, Runs / 7));
    return 0;
}
