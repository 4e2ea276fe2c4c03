// The game's speed figures, measured offscreen on the real code paths.
// Run through scripts/bench.sh; every figure is printed as a counter.

#include "Resident.h"

#include "display/Layout.h"
#include "drawing/AnimationFrame.h"
#include "drawing/Images.h"
#include "platform/Canvas.h"
#include "platform/ListBox.h"
#include "platform/PaintBox.h"
#include "platform/UpDown.h"
#include "puzzle/State.h"
#include "solver/MoveStep.h"
#include "startup/Startup.h"
#include "window/Tfhano.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QKeyEvent>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <ctime>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using namespace hanoi;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The board, "Reset" and "Solution".
platform::PaintBox &board(const Tfhano &w) { return *w.gameView().PB1; }
void clickReset(const Tfhano &w) { Control<"Button1">(w)->click(); }
void clickSolution(const Tfhano &w) { Control<"Button2">(w)->click(); }

// A window set up as the player would: disks, rods, delay, options. The
// drawing benchmarks show it, so that each frame includes Qt's painting
// of it (Qt paints no window that is not shown).
std::unique_ptr<Tfhano> makeWindow(int disks, bool fourRods, int delay, bool animated, bool list, bool shown = false)
{
    ResetState();
    ReleaseImages();
    auto w = std::make_unique<Tfhano>();
    (fourRods ? Control<"R2">(*w) : Control<"R1">(*w))->setChecked(true);
    Control<"Edit1">(*w)->setText(QString::number(disks));
    Control<"Edit2">(*w)->setText(QString::number(delay));
    Control<"CB1">(*w)->setChecked(animated);
    Control<"c12">(*w)->setChecked(list);
    if (shown)
        w->show();
    clickReset(*w);
    QCoreApplication::processEvents();
    return w;
}

// The plain three-rod recursion over the same board, with a stop flag: the
// yardstick for the real solve.
bool bareStop = false;

void bareMove(int from, int to)
{
    const int k = Rods[from][0];
    const int t = Rods[to][0];
    Rods[to][t + 1] = Rods[from][k];
    Rods[from][0] = k - 1;
    Rods[to][0] = t + 1;
    ++MoveCount;
}

void bareTower(int from, int to, int via, int n)
{
    if (bareStop)
        return;
    if (n > 1) {
        bareTower(from, via, to, n - 1);
        bareMove(from, to);
        bareTower(via, to, from, n - 1);
    } else {
        bareMove(from, to);
    }
}

void postClick(QWidget *target)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    const QPointF global = target->mapToGlobal(at);
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

// The screen's scale this run draws at (--scale, 1 when not given); the
// drawing benchmarks carry it in their names.
double screenScale = 1.0;

// One frame of a flight as the move step shows it: the disk one pixel
// further across, rendered, copied and shown where it changed.
void BM_AnimationFrame(benchmark::State &state)
{
    auto w = makeWindow(5, false, 2, true, false, true);
    bareMove(1, 3); // disk 5 stored at its new place, as before the first frame
    int x = 203;
    Flight flight(board(*w), GeometryFor(false, board(*w).width(), board(*w).height()), 3, 1);
    for (auto _ : state) {
        flight.showFrame(x, 128);
        x = x < 609 ? x + 1 : 203;
    }
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate);
}

// A whole frame: the board rendered, copied and shown in full, as the first
// frame of every flight is.
void BM_WholeFrame(benchmark::State &state)
{
    auto w = makeWindow(5, false, 2, true, false, true);
    bareMove(1, 3); // disk 5 stored at its new place, as before the first frame
    int x = 203;
    for (auto _ : state) {
        DrawAnimationFrame(board(*w), 3, 1, x, 128);
        x = x < 609 ? x + 1 : 203;
    }
}

// The floor under a whole frame: clearing the same image, copying and
// showing it.
void BM_ClearAndCopyFloor(benchmark::State &state)
{
    auto w = makeWindow(5, false, 2, true, false, true);
    for (auto _ : state) {
        BoardBitmap->canvas().FillAll(platform::clWhite);
        board(*w).canvas().Draw(0, 0, *BoardBitmap);
        board(*w).showNow();
    }
}

// The process's processor time, user and system, in seconds.
double processorSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The wake-ups of the process so far: every thread's times to sleep and
// be woken, and to be taken off the processor (the kernel's counts).
long processWakeUps()
{
    long total = 0;
    QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                total += line.mid(line.indexOf(':') + 1).trimmed().toLong();
    }
    return total;
}

// Counts the paints of a widget: the pictures it gave the screen.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// What moves through the move step cost, summed over the measured ones.
struct MoveCosts {
    double wall = 0;          // seconds
    double processor = 0;     // seconds the process spent on the processor
    long wakeUps = 0;         // the process's threads' wake-ups
    int pictures = 0;         // the pictures the paint box gave the screen
    int pixelsPerFlight = 0;  // the length of each move's flight path
    double moves = 0;

    double msPerPixel() const { return wall * 1e3 / (moves * pixelsPerFlight); }
};

// The smallest of five disks moved through the move step from A to C and
// back, as in the middle of a solve, on a shown window, animated or not,
// with that delay factor: `warmUpMoves` first, then one a benchmark
// iteration, each measured on its own.
MoveCosts measureShuttledMoves(benchmark::State &state, bool animated, int delayFactor, int warmUpMoves)
{
    auto w = makeWindow(5, false, delayFactor, animated, false, true);
    SolveOptions options;
    options.disks = 5;
    options.animated = animated;
    options.delayFactor = delayFactor;
    SolveContext context = MakeSolveContext(w->gameView(), options);
    MoveCosts costs;
    // Either way the path runs between the fifth level of A and the first
    // of C: the same length.
    costs.pixelsPerFlight =
        FlightPath(context.Geometry.columnSpacing, 1, 5, 3, 1, DiskCount, DiskHeight).frames() - 1;
    bool back = false;
    auto move = [&] {
        ExecuteMove(context, back ? 3 : 1, back ? 1 : 3);
        back = !back;
    };
    Idle = false;
    for (int i = 0; i < warmUpMoves; ++i)
        move();
    PaintCount paints(&board(*w));
    for (auto _ : state) {
        const auto start = Clock::now();
        const double startProcessor = processorSeconds();
        const long startWakeUps = processWakeUps();
        move();
        costs.wakeUps += processWakeUps() - startWakeUps;
        costs.processor += processorSeconds() - startProcessor;
        costs.wall += seconds(Clock::now() - start);
    }
    Idle = true;
    costs.pictures = paints.count;
    costs.moves = static_cast<double>(state.iterations());
    return costs;
}

// What a flight and a pause cost the machine, as the player sees them on
// the screen this runs on: five disks, the smallest disk's moves (A to C
// and back), animated, or drawn at once with the delay factor 20 (a pause
// of 400 ms). Per second of the move: the pictures the paint box gave the
// screen, the process's processor share and its threads' wake-ups; the
// pace of a flight in milliseconds per pixel.
void BM_MoveLoad(benchmark::State &state, bool animated)
{
    // Two moves before the measured ones, as in the middle of a solve: the
    // window's second picture is the first to find the buffer the window
    // system still shows, and on Wayland Qt then makes a second buffer and
    // copies the whole window into it, once (Qt 6.8 through its thread
    // pool). The measured moves come after that.
    const MoveCosts costs = measureShuttledMoves(state, animated, 20, 2);
    state.counters["pictures_per_s"] = costs.pictures / costs.wall;
    state.counters["cpu_share"] = costs.processor / costs.wall;
    state.counters["wakeups_per_s"] = static_cast<double>(costs.wakeUps) / costs.wall;
    if (animated)
        state.counters["ms_per_pixel"] = costs.msPerPixel();
}
BENCHMARK_CAPTURE(BM_MoveLoad, Flight, true)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK_CAPTURE(BM_MoveLoad, Pause, false)->Unit(benchmark::kMillisecond)->Iterations(4);

// The window shown and left alone, no solve running, for a second of its
// event loop: the process's wake-ups a second (the second's end, a timer,
// is one; a focused edit's blinking cursor two more) and its processor
// share. It starts three and a half seconds after the window is shown, when
// the work of its start is long over.
void BM_Idle(benchmark::State &state)
{
    auto w = makeWindow(5, false, 20, true, false, true);
    {
        QEventLoop settle;
        QTimer::singleShot(3500, &settle, &QEventLoop::quit);
        settle.exec();
    }
    double wall = 0;
    double processor = 0;
    long wakeUps = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const double startProcessor = processorSeconds();
        const long startWakeUps = processWakeUps();
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        wakeUps += processWakeUps() - startWakeUps;
        processor += processorSeconds() - startProcessor;
        wall += seconds(Clock::now() - start);
    }
    state.counters["wakeups_per_s"] = static_cast<double>(wakeUps) / wall;
    state.counters["cpu_share"] = processor / wall;
}
BENCHMARK(BM_Idle)->Unit(benchmark::kMillisecond)->Iterations(3);

// Escape pressed 150 ms into a solve's first move, in its pause (delay
// factor 20: 400 ms) or in its flight: the time from the key, given to
// the window as the window system gives it, to "Solution" on the button
// (the solve has stopped and unwound).
void BM_EscapeLatency(benchmark::State &state, bool animated)
{
    double worst = 0;
    for (auto _ : state) {
        auto w = makeWindow(5, false, 20, animated, false, true);
        auto *solution = Control<"Button2">(*w);
        w->activateWindow();
        QWidget *target = w.get();
        std::atomic<std::int64_t> pressedAt{0};
        std::thread player([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            pressedAt = Clock::now().time_since_epoch().count();
            QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
        });
        clickSolution(*w);
        const auto stopped = Clock::now();
        player.join();
        worst = std::max(worst, seconds(stopped - Clock::time_point(Clock::duration(pressedAt.load()))));
        if (solution->text() != SolveButtonCaption(false) || MoveCount > 2)
            state.SkipWithError("Escape did not stop the solve in its first move");
    }
    state.counters["worst_ms"] = worst * 1e3;
}
BENCHMARK_CAPTURE(BM_EscapeLatency, Pause, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_EscapeLatency, Flight, true)->Unit(benchmark::kMillisecond)->Iterations(3);

// A whole animated move through the move step, as in the middle of a
// solve: five disks, the smallest flying from A to C and back, each flight
// starting on the last frame of the one before. Its pace: the wall time
// per pixel of the path (the aim is one millisecond), and the share of the
// wall time the process spent on the processor (the aim: a third at most).
void BM_AnimatedMove(benchmark::State &state)
{
    // One move first: the solve's first flight, which starts on a whole frame.
    const MoveCosts costs = measureShuttledMoves(state, true, 0, 1);
    state.counters["ms_per_pixel"] = costs.msPerPixel();
    state.counters["cpu_share"] = costs.processor / costs.wall;
}

// A whole animated solve of five disks (31 moves) through the "Solution"
// button, as a player watches it: its wall time.
void BM_AnimatedSolve5(benchmark::State &state)
{
    double worst = 0;
    for (auto _ : state) {
        auto w = makeWindow(5, false, 0, true, false, true);
        const auto start = Clock::now();
        clickSolution(*w);
        worst = std::max(worst, seconds(Clock::now() - start));
        if (Rods[3][0] != 5)
            state.SkipWithError("the solve did not complete");
    }
    state.counters["solve_s"] = worst;
}

// What a screen reader asks of the window during a solve with the longest
// pause (delay factor 20, 400 ms a move): rounds of requests as an AT-SPI
// client makes them when it reads the window, each the name, role, state
// and place of every accessible object, sent from another thread and
// answered on the user-interface thread as Qt's D-Bus connection delivers
// them. The worst time from a request to its answer.
void BM_AccessibilityDuringPause(benchmark::State &state)
{
    auto w = makeWindow(6, false, 20, false, false, true);
    QList<QObject *> objects;
    for (QWidget *widget : w->findChildren<QWidget *>())
        if (QAccessible::queryAccessibleInterface(widget))
            objects.append(widget);
    double worst = 0;
    int requests = 0;
    for (auto _ : state) {
        std::atomic<bool> done{false};
        std::thread reader([&] {
            for (int round = 0; round < 3; ++round)
                for (QObject *object : objects) {
                    const auto asked = Clock::now();
                    QMetaObject::invokeMethod(
                        object,
                        [object] {
                            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(object);
                            benchmark::DoNotOptimize(a->text(QAccessible::Name));
                            benchmark::DoNotOptimize(a->role());
                            benchmark::DoNotOptimize(a->state());
                            benchmark::DoNotOptimize(a->rect());
                        },
                        Qt::BlockingQueuedConnection);
                    worst = std::max(worst, seconds(Clock::now() - asked));
                    ++requests;
                }
            done = true;
        });
        // The solve runs until the reader has had its answers.
        QTimer stopper;
        QObject::connect(&stopper, &QTimer::timeout, [&] {
            if (done)
                clickSolution(*w);
        });
        stopper.start(10);
        clickSolution(*w);
        reader.join();
        if (MoveCount == 0)
            state.SkipWithError("the solve made no move");
    }
    state.counters["worst_answer_ms"] = worst * 1e3;
    state.counters["requests"] = requests;
}

// Three rods, 18 disks, every move listed, nothing drawn per move: the
// whole solve and the memory its 262,143 lines take.
void BM_ListedSolve18(benchmark::State &state)
{
    double worst = 0;
    long extra = 0;
    long peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = makeWindow(18, false, -1, false, true);
        const long before = bench::ResidentBytes("VmRSS:");
        const long peakBefore = bench::ResidentBytes("VmHWM:");
        state.ResumeTiming();
        const auto start = Clock::now();
        clickSolution(*w);
        QCoreApplication::processEvents(); // the list view takes in its rows
        worst = std::max(worst, seconds(Clock::now() - start));
        state.PauseTiming();
        extra = std::max(extra, bench::ResidentBytes("VmRSS:") - before);
        peak = std::max(peak, bench::ResidentBytes("VmHWM:") - peakBefore);
        if (w->gameView().lb2->count() != 262143)
            state.SkipWithError("the list does not hold every move");
        w.reset();
        state.ResumeTiming();
    }
    state.counters["worst_s"] = worst;
    state.counters["extra_rss_MB"] = static_cast<double>(extra) / (1 << 20);
    state.counters["peak_rise_MB"] = static_cast<double>(peak) / (1 << 20);
}
BENCHMARK(BM_ListedSolve18)->Unit(benchmark::kMillisecond)->Iterations(3);

// Three rods, 25 disks, delay factor -1, no list, through the "Solution"
// button, against the bare recursion over the same board in the same run.
void BM_Solve25VersusBare(benchmark::State &state)
{
    double real = 0;
    double bare = 0;
    const double moves = 33554431.0;
    for (auto _ : state) {
        auto w = makeWindow(25, false, -1, false, false);
        auto start = Clock::now();
        clickSolution(*w);
        real += seconds(Clock::now() - start);
        if (MoveCount != 33554431 || Rods[3][0] != 25)
            state.SkipWithError("the solve did not complete");

        clickReset(*w);
        start = Clock::now();
        bareStop = false;
        bareTower(1, 3, 2, 25);
        bare += seconds(Clock::now() - start);
        benchmark::DoNotOptimize(Rods);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["real_Mmoves_per_s"] = moves * n / real / 1e6;
    state.counters["bare_Mmoves_per_s"] = moves * n / bare / 1e6;
    state.counters["real_over_bare"] = bare / real;
}
BENCHMARK(BM_Solve25VersusBare)->Unit(benchmark::kMillisecond)->Iterations(5);

// The whole solve of 36 disks on three rods, delay factor -1, no list,
// through the "Solution" button: 68,719,476,735 moves.
void BM_Solve36(benchmark::State &state)
{
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = makeWindow(kMaxDisks, false, -1, false, false);
        state.ResumeTiming();
        const auto start = Clock::now();
        clickSolution(*w);
        worst = std::max(worst, seconds(Clock::now() - start));
        if (MoveCount != 68719476735 || Rods[3][0] != kMaxDisks)
            state.SkipWithError("the solve did not complete");
    }
    state.counters["worst_s"] = worst;
}
BENCHMARK(BM_Solve36)->Unit(benchmark::kMillisecond)->Iterations(5);

// From a "Stop" click, posted as a real mouse event 5 ms into a solve, to
// the button handler having returned. The solve lists its moves and draws
// none: it lets events in as seldom as the undrawn one (about once a
// millisecond), and its 36 disks would take hours to list, so the click
// always comes while it runs, however fast the machine (the undrawn solve
// of 36 disks is over in a few milliseconds). Should the click not stop
// it, "Reset" does after kStopDeadlineMs and the benchmark reports it.
void BM_StopLatency(benchmark::State &state)
{
    constexpr int kStopDeadlineMs = 30'000;
    double worst = 0;
    for (auto _ : state) {
        auto w = makeWindow(kMaxDisks, false, -1, false, true);
        Clock::time_point clicked;
        QTimer::singleShot(5, w.get(), [&] {
            clicked = Clock::now();
            postClick(Control<"Button2">(*w));
        });
        bool stopped = true;
        QTimer::singleShot(kStopDeadlineMs, w.get(), [&] {
            stopped = false;
            clickReset(*w);
        });
        clickSolution(*w);
        const double latency = seconds(Clock::now() - clicked);
        worst = std::max(worst, latency);
        if (!stopped)
            state.SkipWithError("the click did not stop the solve");
        else if (Rods[3][0] == kMaxDisks)
            state.SkipWithError("the solve ended before the stop");
    }
    state.counters["worst_latency_ms"] = worst * 1e3;
}
BENCHMARK(BM_StopLatency)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AccessibilityDuringPause)->Unit(benchmark::kMillisecond)->Iterations(1);

// The quick path with delay factor 0: every move erased and drawn on the
// paint box, shown as Qt gets its turn.
void BM_QuickPath(benchmark::State &state, bool four)
{
    const int disks = four ? 36 : 20;
    const double movesPerSolve = four ? 1793.0 : 1048575.0;
    double total = 0;
    for (auto _ : state) {
        auto w = makeWindow(disks, four, 0, false, false, true);
        const auto start = Clock::now();
        clickSolution(*w);
        total += seconds(Clock::now() - start);
    }
    state.counters["Mmoves_per_s"] = movesPerSolve * static_cast<double>(state.iterations()) / total / 1e6;
}

// Registers the benchmarks whose cost grows with the screen's pixels under
// names that carry the scale, as "BM_AnimatedMove/scale:2", and the Qt
// platform where it is not the offscreen one ("BM_AnimatedMove/scale:2/xcb").
void RegisterDrawingBenchmarks()
{
    std::string scale = "/scale:" + QString::number(screenScale).toStdString();
    if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
        scale += "/" + QGuiApplication::platformName().toStdString();
    auto named = [&](const char *name) { return std::string(name) + scale; };
    benchmark::RegisterBenchmark(named("BM_AnimationFrame").c_str(), BM_AnimationFrame)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(named("BM_WholeFrame").c_str(), BM_WholeFrame)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(named("BM_ClearAndCopyFloor").c_str(), BM_ClearAndCopyFloor)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(named("BM_AnimatedMove").c_str(), BM_AnimatedMove)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(6);
    benchmark::RegisterBenchmark(named("BM_AnimatedSolve5").c_str(), BM_AnimatedSolve5)
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
    for (const int rods : {3, 4})
        benchmark::RegisterBenchmark(named(rods == 4 ? "BM_QuickPath/4" : "BM_QuickPath/3").c_str(), BM_QuickPath,
                                     rods == 4)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
}

} // namespace

// Usage: hanoi-bench [--scale=N] [Google Benchmark flags]
// --scale sets the screen's scale (Qt's QT_SCALE_FACTOR on the offscreen
// screen) for the whole run.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--scale=", 8) != 0)
            continue;
        screenScale = std::atof(argv[i] + 8);
        if (screenScale <= 0) {
            std::fprintf(stderr, "hanoi-bench: --scale wants a positive number\n");
            return 2;
        }
        qputenv("QT_SCALE_FACTOR", QByteArray(argv[i] + 8));
        std::copy(argv + i + 1, argv + argc, argv + i);
        --argc;
        break;
    }
    startup::PrepareApplication();
    QApplication app(argc, argv);
    RegisterDrawingBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ReleaseImages();
    return 0;
}
