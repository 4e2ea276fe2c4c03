// Thousands of random user actions on the shown window, made from a seed:
// clicks with any mouse button anywhere on the board, the board's keys (rod
// letters in either case, rod numbers from the main row and the keypad,
// Escape) wherever the focus is, single and double clicks on "Reset" and
// "Solution", the rod-count buttons by mouse and by arrow keys, steps and
// held arrows of both up-downs, text typed into their edits, the two check
// boxes, clicks and keys on the list (which save it), saves that fail, and
// in some runs a close request in the middle of a solve. The actions are posted as events from a zero-interval timer, which
// keeps firing inside a running solve's message processing, so they reach
// solves at random moments. After every action the board, the solve state,
// the counters and the list are checked.
//
// The sequence of actions is a pure function of the seed. Where the actions
// land inside a running solve depends on timing, so a replay repeats the
// actions, not necessarily the moments at which a solve sees them.
#include "IntegrationSupport.h"

#include "drawing/Images.h"
#include "platform/ListBox.h"
#include "platform/PaintBox.h"
#include "platform/UpDown.h"
#include "puzzle/State.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(HANOI_SANITIZER_BUILD)
#include <sanitizer/common_interface_defs.h>
#endif

namespace hanoi::itest {
namespace {

using test::WindowTest;

// The run chosen from the environment, and what it does without one.
constexpr const char *kSeedVariable = "HANOI_RANDOM_SEED";
constexpr const char *kActionsVariable = "HANOI_RANDOM_ACTIONS";
constexpr std::uint64_t kDefaultSeed = 1;
constexpr std::int64_t kDefaultActions = 12'500;
// The fixed runs of the test command, one ctest entry each, so that they
// share the cores.
constexpr std::array<std::uint64_t, 7> kFixedSeeds = {2, 3, 4, 5, 6, 7, 8};
constexpr std::int64_t kActionsPerFixedSeed = 12'500;
static_assert(kDefaultActions + kActionsPerFixedSeed * std::ssize(kFixedSeeds) >= 100'000,
              "the test command makes at least 100,000 random actions");

// How long a solve may take to start for the close at the end of a run, and
// the window to close after the request: far beyond any healthy run.
constexpr qint64 kLivenessLimitMs = 60'000;

const QString kListFile = QStringLiteral("xxx.xxx");

// ---------------------------------------------------------------------------
// Random numbers that are the same on every standard library

class Random {
public:
    explicit Random(std::uint64_t seed)
        : engine_(seed)
    {
    }

    // Uniform in [0, n), by rejection of the values that would bias it.
    std::uint64_t below(std::uint64_t n)
    {
        const std::uint64_t rejected = (0 - n) % n; // 2^64 mod n
        std::uint64_t v = engine_();
        while (v < rejected)
            v = engine_();
        return v % n;
    }
    int between(int low, int high)
    {
        return low + static_cast<int>(below(static_cast<std::uint64_t>(high - low) + 1));
    }
    bool oneIn(int n) { return below(static_cast<std::uint64_t>(n)) == 0; }

private:
    std::mt19937_64 engine_; // its output is fixed by the standard
};

template <typename T>
struct Weighted {
    int weight;
    T value;
};

template <typename T>
const T &Pick(Random &random, const std::vector<Weighted<T>> &table)
{
    int total = 0;
    for (const auto &entry : table)
        total += entry.weight;
    int x = static_cast<int>(random.below(static_cast<std::uint64_t>(total)));
    for (const auto &entry : table) {
        if (x < entry.weight)
            return entry.value;
        x -= entry.weight;
    }
    return table.back().value;
}

// ---------------------------------------------------------------------------
// Texts typed into the edits

using TextMaker = QString (*)(Random &);

// Digits, signs, blanks, separators, letters and characters outside ASCII.
QString Junk(Random &random, int shortest, int longest)
{
    static const QString chars = QStringLiteral("0123456789-+ .,abcXYZ\u00E9\uFF15");
    QString text;
    const int length = random.between(shortest, longest);
    for (int i = 0; i < length; ++i)
        text += chars.at(random.between(0, static_cast<int>(chars.size()) - 1));
    return text;
}

// Mostly small disk counts, so that solves stay short.
const std::vector<Weighted<TextMaker>> kDiskTexts = {
    {50, [](Random &r) { return QString::number(r.between(kMinDisks, 10)); }},
    {15, [](Random &r) { return QString::number(r.between(11, 20)); }},
    {5, [](Random &r) { return QString::number(r.between(21, kMaxDisks)); }},
    {8, [](Random &r) { return QString::number(r.oneIn(2) ? r.between(-40, kMinDisks - 1) : r.between(kMaxDisks + 1, 100000)); }},
    {15, [](Random &r) { return Junk(r, 1, 8); }},
    {3, [](Random &r) { return Junk(r, 20, 60); }},
    {4, [](Random &) { return QString(); }},
};

// A delay factor that keeps a shown move short: each unit costs 20 ms.
const std::vector<Weighted<TextMaker>> kShortDelays = {
    {48, [](Random &) { return QString::number(-1); }},
    {48, [](Random &) { return QString::number(0); }},
    {4, [](Random &) { return QString::number(1); }},
};

// Every delay text; a long delay is soon replaced by a short one.
const std::vector<Weighted<TextMaker>> kDelayTexts = {
    {85, [](Random &r) { return Pick(r, kShortDelays)(r); }},
    {2, [](Random &r) { return QString::number(r.between(2, 20)); }},
    {4, [](Random &r) { return QString::number(r.oneIn(2) ? r.between(-40, -2) : r.between(21, 100000)); }},
    {6, [](Random &r) { return Junk(r, 1, 8); }},
    {1, [](Random &r) { return Junk(r, 20, 60); }},
    {2, [](Random &) { return QString(); }},
};

// The largest disk count set when animation is switched on: each animated
// move takes hundreds of frames.
constexpr int kMaxAnimatedDisks = 6;

// ---------------------------------------------------------------------------
// The actions

enum class Kind {
    BoardClick,
    Reset,
    Solution,
    RodClick,
    RodKey,
    ArrowClick,
    ArrowKey,
    HeldArrow,
    TypeDisks,
    TypeDelay,
    ShortDelay,
    ToggleList,
    AnimationOn,
    AnimationOff,
    ListClick,
    ListKey,
    BoardKey,
    EscapeKey,
    BlockSave,
    UnblockSave,
    Wait,
};

struct Action {
    Kind kind = Kind::Wait;
    Qt::MouseButton button = Qt::LeftButton;
    bool twice = false; // a double click
    QPoint at;          // where a click lands, in the pixels of its control
    int control = 1;    // rod button 1 or 2; up-down 1 (disks) or 2 (delay)
    bool up = true;     // which arrow of an up-down
    int key = 0;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text;
    int amount = 0; // milliseconds an arrow is held; ticks waited
};

// How often each action comes. Switching animation off, the short delay and
// letting saves succeed again only come as the scheduled ends of their
// counterparts.
const std::vector<Weighted<Kind>> kKinds = {
    {3200, Kind::BoardClick}, {600, Kind::Reset},     {950, Kind::Solution},    {250, Kind::RodClick},
    {150, Kind::RodKey},      {500, Kind::ArrowClick}, {400, Kind::ArrowKey},   {3, Kind::HeldArrow},
    {400, Kind::TypeDisks},   {200, Kind::TypeDelay},  {250, Kind::ToggleList}, {10, Kind::AnimationOn},
    {300, Kind::ListClick},   {300, Kind::ListKey},    {30, Kind::BlockSave},   {400, Kind::Wait},
    {500, Kind::BoardKey},    {100, Kind::EscapeKey},
};

const std::vector<Weighted<Qt::MouseButton>> kBoardButtons = {
    {6, Qt::LeftButton}, {2, Qt::RightButton}, {2, Qt::MiddleButton}};
const std::vector<Weighted<int>> kRodKeys = {
    {1, Qt::Key_Left}, {1, Qt::Key_Right}, {1, Qt::Key_Up}, {1, Qt::Key_Down}};
// Where the focus is when a board key comes: "Show list of moves",
// "Animated moves", the checked rod button, "Reset", "Solution", the list,
// the disk count's edit (which takes the letters and digits typed into it).
// Not the delay factor's edit: a digit typed there could make solves slow.
constexpr int kKeyTargets = 7;

// A rod's key, 1 to 4: its letter in either case, its digit from the main
// row or from the keypad.
void PickRodKey(Random &random, Action &a)
{
    const int rod = random.between(1, 4);
    const char letter = static_cast<char>('A' + rod - 1);
    switch (random.between(0, 3)) {
    case 0:
        a.key = letter;
        a.text = QString(QChar::fromLatin1(letter)).toLower();
        break;
    case 1:
        a.key = letter;
        a.modifiers = Qt::ShiftModifier;
        a.text = QString(QChar::fromLatin1(letter));
        break;
    case 2:
        a.key = Qt::Key_0 + rod;
        a.text = QString::number(rod);
        break;
    default:
        a.key = Qt::Key_0 + rod;
        a.modifiers = Qt::KeypadModifier;
        a.text = QString::number(rod);
        break;
    }
}

const std::vector<Weighted<int>> kListKeys = {
    {3, Qt::Key_Up}, {3, Qt::Key_Down}, {1, Qt::Key_Home}, {1, Qt::Key_End}, {1, Qt::Key_PageUp}, {1, Qt::Key_PageDown}};

std::string Describe(const Action &a)
{
    const auto buttonName = [](Qt::MouseButton b) {
        return b == Qt::LeftButton ? "left" : b == Qt::RightButton ? "right" : "middle";
    };
    const auto keyName = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key))).toString().toStdString();
    };
    const auto at = [&a] { return " at " + std::to_string(a.at.x()) + "," + std::to_string(a.at.y()); };
    const std::string click = a.twice ? " double click" : " click";
    const std::string upDown = "up-down " + std::to_string(a.control) + (a.up ? " up" : " down");
    const std::string text = "\"" + a.text.toStdString() + "\"";
    switch (a.kind) {
    case Kind::BoardClick:
        return std::string("board ") + buttonName(a.button) + click + at();
    case Kind::Reset:
        return "Reset click";
    case Kind::Solution:
        return "Solution" + click;
    case Kind::RodClick:
        return "rod button " + std::to_string(a.control) + " click";
    case Kind::RodKey:
        return "key " + keyName(a.key) + " on the checked rod button";
    case Kind::ArrowClick:
        return upDown + " arrow click";
    case Kind::ArrowKey:
        return upDown + " key in its edit";
    case Kind::HeldArrow:
        return upDown + " arrow held " + std::to_string(a.amount) + " ms";
    case Kind::TypeDisks:
        return "type " + text + " into the disk count";
    case Kind::TypeDelay:
        return "type " + text + " into the delay factor";
    case Kind::ShortDelay:
        return "type " + text + " into the delay factor and click Reset";
    case Kind::ToggleList:
        return "click \"Show list of moves\"";
    case Kind::AnimationOn:
        return "type " + text + " into the disk count and check \"Animated moves\"";
    case Kind::AnimationOff:
        return "uncheck \"Animated moves\" and click Reset";
    case Kind::ListClick:
        return std::string("list ") + buttonName(a.button) + " click" + at();
    case Kind::ListKey:
        return "key " + keyName(a.key) + " on the list";
    case Kind::BoardKey:
    case Kind::EscapeKey:
        return "key " + keyName(a.key, a.modifiers) + " with the focus on target " + std::to_string(a.control);
    case Kind::BlockSave:
        return "make a folder " + kListFile.toStdString() + " (saves fail)";
    case Kind::UnblockSave:
        return "remove the folder " + kListFile.toStdString();
    case Kind::Wait:
        return "wait " + std::to_string(a.amount) + " turns";
    }
    return "?";
}

// Makes the actions of one run. Animation, long delays and failing saves
// are switched back off a few actions after they were switched on; "Reset"
// then stops a solve that may have started with the slow setting.
class ActionSource {
public:
    explicit ActionSource(std::uint64_t seed)
        : random_(seed)
    {
    }

    Action next(std::int64_t index)
    {
        Action a;
        if (due(unblockAt_, index)) {
            a.kind = Kind::UnblockSave;
            return a;
        }
        if (due(animationOffAt_, index)) {
            a.kind = Kind::AnimationOff;
            return a;
        }
        if (due(shortDelayAt_, index)) {
            a.kind = Kind::ShortDelay;
            a.text = Pick(random_, kShortDelays)(random_);
            return a;
        }
        a.kind = Pick(random_, kKinds);
        switch (a.kind) {
        case Kind::BoardClick:
            a.button = Pick(random_, kBoardButtons);
            a.twice = random_.oneIn(8);
            a.at = QPoint(random_.between(0, kBoardWidth - 1), random_.between(0, kBoardHeight - 1));
            break;
        case Kind::Solution:
            a.twice = random_.oneIn(5);
            break;
        case Kind::RodClick:
            a.control = random_.between(1, 2);
            break;
        case Kind::RodKey:
            a.key = Pick(random_, kRodKeys);
            break;
        case Kind::ArrowClick:
        case Kind::ArrowKey:
        case Kind::HeldArrow:
            a.control = random_.oneIn(6) ? 2 : 1;
            a.up = random_.oneIn(2);
            if (a.kind == Kind::HeldArrow)
                a.amount = random_.between(450, 800);
            if (a.control == 2)
                schedule(shortDelayAt_, index, 4);
            break;
        case Kind::TypeDisks:
            a.text = Pick(random_, kDiskTexts)(random_);
            break;
        case Kind::TypeDelay:
            a.text = Pick(random_, kDelayTexts)(random_);
            schedule(shortDelayAt_, index, 4);
            break;
        case Kind::AnimationOn:
            a.text = QString::number(random_.between(kMinDisks, kMaxAnimatedDisks));
            schedule(animationOffAt_, index, 6);
            break;
        case Kind::ListClick:
            a.button = random_.oneIn(5) ? Qt::RightButton : Qt::LeftButton;
            // Scaled to the list's size when the click is made.
            a.at = QPoint(random_.between(0, 999), random_.between(0, 999));
            break;
        case Kind::ListKey:
            a.key = Pick(random_, kListKeys);
            break;
        case Kind::BoardKey:
            PickRodKey(random_, a);
            a.control = random_.between(0, kKeyTargets - 1);
            break;
        case Kind::EscapeKey:
            a.key = Qt::Key_Escape;
            a.control = random_.between(0, kKeyTargets - 1);
            break;
        case Kind::BlockSave:
            schedule(unblockAt_, index, 30);
            break;
        case Kind::Wait:
            a.amount = random_.between(1, 10);
            break;
        case Kind::Reset:
        case Kind::ShortDelay:
        case Kind::ToggleList:
        case Kind::AnimationOff:
        case Kind::UnblockSave:
            break;
        }
        return a;
    }

    Random &random() { return random_; }

private:
    static bool due(std::int64_t &at, std::int64_t index)
    {
        if (at < 0 || index < at)
            return false;
        at = -1;
        return true;
    }
    void schedule(std::int64_t &at, std::int64_t index, int within)
    {
        if (at < 0)
            at = index + random_.between(1, within);
    }

    Random random_;
    std::int64_t shortDelayAt_ = 0; // the window starts with a delay factor of 2
    std::int64_t animationOffAt_ = -1;
    std::int64_t unblockAt_ = -1;
};

// ---------------------------------------------------------------------------
// The log of the last actions, in fixed storage so that a crash handler can
// still write it out.

namespace action_log {

constexpr std::size_t kKept = 400;
constexpr std::size_t kWidth = 128;
char entries[kKept][kWidth];
std::size_t added = 0;
char header[512];

void start(const std::string &text)
{
    added = 0;
    std::snprintf(header, sizeof header, "%s\n", text.c_str());
}

void add(const std::string &line)
{
    std::snprintf(entries[added % kKept], kWidth, "%s", line.c_str());
    ++added;
}

std::string recent()
{
    std::string text;
    for (std::size_t i = added > kKept ? added - kKept : 0; i < added; ++i)
        text += std::string(entries[i % kKept]) + "\n";
    return text;
}

// Only async-signal-safe calls from here on.
void put(const char *text)
{
    ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

void dump()
{
    put("\n*** The random event run crashed. ");
    put(header);
    put("Its last actions:\n");
    for (std::size_t i = added > kKept ? added - kKept : 0; i < added; ++i) {
        put(entries[i % kKept]);
        put("\n");
    }
}

#if !defined(HANOI_SANITIZER_BUILD)
void onSignal(int signal)
{
    dump();
    std::raise(signal); // the default action again, as the handler was reset
}
#endif

// Writes the log when the process dies: through the sanitizers' death
// callback in sanitizer builds, from the fatal signals otherwise.
class CrashReport {
public:
    CrashReport()
    {
#if defined(HANOI_SANITIZER_BUILD)
        __sanitizer_set_death_callback(dump);
#else
        static std::array<char, 1 << 16> altStack;
        stack_t stack{};
        stack.ss_sp = altStack.data();
        stack.ss_size = altStack.size();
        sigaltstack(&stack, nullptr); // a stack overflow still gets its report
        struct sigaction action {};
        action.sa_handler = onSignal;
        action.sa_flags = SA_ONSTACK | SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            sigaction(kSignals[i], &action, &previous_[i]);
#endif
    }
    ~CrashReport()
    {
#if defined(HANOI_SANITIZER_BUILD)
        __sanitizer_set_death_callback(nullptr);
#else
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            sigaction(kSignals[i], &previous_[i], nullptr);
#endif
    }
    CrashReport(const CrashReport &) = delete;
    CrashReport &operator=(const CrashReport &) = delete;

private:
#if !defined(HANOI_SANITIZER_BUILD)
    static constexpr std::array<int, 5> kSignals = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};
    std::array<struct sigaction, kSignals.size()> previous_{};
#endif
};

} // namespace action_log

// ---------------------------------------------------------------------------
// Posting input events, as the window system would deliver them; mouse
// events come from the integration support

QPoint Centre(const QWidget *w) { return w->rect().center(); }
// On the box of a check box or radio button.
QPoint Indicator(const QWidget *w) { return QPoint(6, w->height() / 2); }

void PostKey(QWidget *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
{
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
}

// Everything in the edit selected and deleted, then one key per character.
void PostTyping(QLineEdit *edit, const QString &text)
{
    PostKey(edit, Qt::Key_A, Qt::ControlModifier);
    PostKey(edit, Qt::Key_Backspace);
    for (const QChar c : text)
        PostKey(edit, Qt::Key_unknown, Qt::NoModifier, QString(c));
}

// ---------------------------------------------------------------------------
// Checks

// Whether `line` is the list's line of an illegal attempt between two of
// the four rods.
bool IsErrorLine(const QString &line)
{
    for (char from = 'A'; from <= 'D'; ++from)
        for (char to = 'A'; to <= 'D'; ++to)
            if (line == IllegalAttemptText(from, to))
                return true;
    return false;
}

// Why line `index` of the list is none the program writes, or empty. Moves
// are made between rods in play, numbered upwards and never beyond the moves
// made. An illegal attempt may name a rod picked in a four-rod game that is
// out of play since.
std::string LineFault(const QString &line, std::size_t index, int rods, std::int64_t &lastNumber)
{
    if (line == QStringLiteral("too many moves"))
        return index == 0 ? "" : "\"too many moves\" below the first line";
    if (IsErrorLine(line))
        return {};
    const std::optional<ParsedMove> move = ParseMoveLine(line);
    if (!move)
        return "neither a move line nor an illegal attempt's";
    if (move->from > rods || move->to > rods)
        return "a rod out of play";
    if (move->number <= lastNumber)
        return "numbered after " + std::to_string(lastNumber);
    if (move->number > MoveCount)
        return "numbered beyond the " + std::to_string(MoveCount) + " moves made";
    lastNumber = move->number;
    return {};
}

QByteArray ListAsSaved(const platform::ListBox &list)
{
    QByteArray text;
    for (std::size_t i = 0; i < list.count(); ++i)
        text += list.line(i).toLatin1() + "\r\n";
    return text;
}

// ---------------------------------------------------------------------------
// One run

// Tells of every event that reaches the objects it watches, before they
// handle it; it stops none.
class EventWatch : public QObject {
public:
    explicit EventWatch(std::function<void(QObject *, QEvent::Type)> seen)
        : seen_(std::move(seen))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        seen_(watched, event->type());
        return false;
    }

private:
    std::function<void(QObject *, QEvent::Type)> seen_;
};

// How a run ends once its actions are done: with every solve stopped, or
// with a close request in the middle of a solve, by close() or by a close
// event posted to the window as the window system sends it.
enum class Ending { Quietly, CloseCall, PostedCloseEvent };

class RandomRun {
public:
    RandomRun(Tfhano &window, std::uint64_t seed, std::int64_t actions)
        : window_(window)
        , ui_(window)
        , seed_(seed)
        , total_(actions)
        , source_(seed)
        , ending_(static_cast<Ending>(seed % 3))
    {
        timer_.setInterval(0);
        TickBetweenWaits(timer_, [this] { tick(); });
        QObject::connect(ui_.get<"lb2">()->model(), &QAbstractItemModel::modelReset, &timer_, [this] {
            checkedLines_ = 0;
            lastNumber_ = 0;
        });
        // The checks of a click on the board or the list run after the
        // window's own handler (connected later, they are called later);
        // what they compare with is noted as the event arrives, before the
        // handler runs.
        beforeHandlers_.emplace([this](QObject *watched, QEvent::Type type) {
            if (watched == ui_.get<"PB1">()
                && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)) {
                moveCountBefore_ = MoveCount;
                activeBefore_ = window_.solveActive();
            } else if ((watched == ui_.get<"lb2">()->viewport() && type == QEvent::MouseButtonRelease)
                || (watched == ui_.get<"lb2">() && type == QEvent::KeyPress)) {
                boxesBefore_ = boxes_;
            }
        });
        for (QObject *watched : {static_cast<QObject *>(ui_.get<"PB1">()), static_cast<QObject *>(ui_.get<"lb2">()),
                                 static_cast<QObject *>(ui_.get<"lb2">()->viewport())})
            watched->installEventFilter(&*beforeHandlers_);
        boardCheck_ = QObject::connect(
            ui_.get<"PB1">(), &platform::PaintBox::mouseDown, &timer_, [this] { boardClickChecked(); });
        listCheck_ = QObject::connect(
            ui_.get<"lb2">(), &platform::ListBox::listClicked, &timer_, [this] { listClickChecked(); });
    }

    ~RandomRun()
    {
        QObject::disconnect(boardCheck_);
        QObject::disconnect(listCheck_);
    }
    RandomRun(const RandomRun &) = delete;
    RandomRun &operator=(const RandomRun &) = delete;

    void run()
    {
        action_log::start("Seed " + std::to_string(seed_) + ", " + std::to_string(total_)
                          + " actions. Replay: " + replayCommand(total_));
        action_log::CrashReport crashReport;
        clock_.start();
        timer_.start();
        loop_.exec();
    }

    bool failed() const { return !failures_.empty(); }

    std::string report() const
    {
        std::string text = "Random event run with seed " + std::to_string(seed_) + " failed after "
            + std::to_string(failedAfter_) + " of " + std::to_string(total_) + " actions:\n";
        for (const std::string &failure : failures_)
            text += "  " + failure + "\n";
        text += "Replay: " + replayCommand(failedAfter_) + "\n";
        text += "The last actions, numbered from 0:\n" + action_log::recent();
        return text;
    }

    std::string summary() const
    {
        return "seed " + std::to_string(seed_) + ": " + std::to_string(done_) + " actions in "
            + std::to_string(clock_.elapsed() / 1000.0) + " s; solves seen running " + std::to_string(solvesSeen_)
            + ", manual attempts " + std::to_string(attempts_) + ", saves " + std::to_string(saves_)
            + ", error boxes " + std::to_string(boxes_) + ", solves nested up to " + std::to_string(deepestNesting_)
            + (closeRequested_ ? ", closed during a solve" : "");
    }

private:
    enum class Phase { Acting, StartingSolve, Closing, WindingDown, Finished };

    std::string replayCommand(std::int64_t actions) const
    {
        return "scripts/random-events.sh " + std::to_string(actions) + " " + std::to_string(seed_) + "   (or "
            + kSeedVariable + "=" + std::to_string(seed_) + " " + kActionsVariable + "=" + std::to_string(actions)
            + " QT_QPA_PLATFORM=offscreen " + QCoreApplication::applicationFilePath().toStdString()
            + " --gtest_filter='RandomEventsFromEnvironment.*')";
    }

    void note(const std::string &what) { action_log::add("      " + what); }

    void fail(const std::string &what)
    {
        if (failures_.empty())
            failedAfter_ = done_;
        const std::string failure = what + " (after action " + std::to_string(done_) + ")";
        if (failures_.size() < 10 && std::find(failures_.begin(), failures_.end(), failure) == failures_.end())
            failures_.push_back(failure);
        if (phase_ == Phase::Acting || phase_ == Phase::StartingSolve)
            phase_ = Phase::WindingDown;
    }

    void tick()
    {
        // A modal box first: the user has to close it before anything else.
        if (QMessageBox *box = OpenMessageBox()) {
            closeBox(box);
            return;
        }
        checkWindow();
        switch (phase_) {
        case Phase::Acting:
            act();
            break;
        case Phase::StartingSolve:
            closeInTheMiddleOfASolve();
            break;
        case Phase::Closing:
            awaitClosed();
            break;
        case Phase::WindingDown:
            windDown();
            break;
        case Phase::Finished:
            break;
        }
    }

    // What holds at every turn of the event loop.
    void checkWindow()
    {
        const bool fourRods = ui_.get<"R2">()->isChecked();
        if (const std::string violation = BoardViolation(RodsInPlay(fourRods), DiskCount); !violation.empty())
            fail("board: " + violation);
        const bool running = window_.solveActive() && !Idle;
        if (running && !inRunningSolve_)
            ++solvesSeen_;
        inRunningSolve_ = running;
        deepestNesting_ = std::max(deepestNesting_, NestedSolves(window_));
        if (NestedSolves(window_) > kMaxNestedSolves)
            fail(std::to_string(NestedSolves(window_)) + " solves nested");
        if (!window_.solveActive()) {
            if (!Idle)
                fail("Idle is false with no solve active");
            if (ui_.get<"Button2">()->text() != SolveButtonCaption(false))
                fail("the caption is \"" + ui_.get<"Button2">()->text().toStdString() + "\" with no solve active");
        }
        if (!window_.isVisible()) {
            if (phase_ != Phase::Closing)
                fail("the window closed by itself");
            else if (window_.solveActive())
                fail("the window closed while a solve was on the stack");
        }

        const platform::ListBox &list = *ui_.get<"lb2">();
        for (; checkedLines_ < list.count(); ++checkedLines_) {
            const QString line = list.line(checkedLines_);
            if (const std::string fault = LineFault(line, checkedLines_, RodsInPlay(fourRods), lastNumber_);
                !fault.empty()) {
                fail("list line " + std::to_string(checkedLines_ + 1) + " \"" + line.toStdString() + "\": " + fault);
                checkedLines_ = list.count();
                break;
            }
        }
    }

    // A click on the board that made an attempt while no solve was active
    // shows the new count and ends the list with the attempt's line.
    void boardClickChecked()
    {
        const std::int64_t before = moveCountBefore_;
        if (activeBefore_ || MoveCount == before)
            return;
        ++attempts_;
        if (MoveCount != before + 1)
            fail("one attempt took the move count from " + std::to_string(before) + " to "
                 + std::to_string(MoveCount));
        if (ui_.get<"p2L5">()->text() != QString::number(MoveCount))
            fail("after attempt " + std::to_string(MoveCount) + " the count shows "
                + ui_.get<"p2L5">()->text().toStdString());
        const QString last
            = ui_.get<"lb2">()->count() ? ui_.get<"lb2">()->line(ui_.get<"lb2">()->count() - 1) : QString();
        const std::optional<ParsedMove> move = ParseMoveLine(last);
        if (!(move && move->number == MoveCount) && !IsErrorLine(last))
            fail("attempt " + std::to_string(MoveCount) + " ends the list with \"" + last.toStdString() + "\"");
    }

    // A save writes the whole list, or, where it cannot, shows the error box.
    void listClickChecked()
    {
        const int boxesBefore = boxesBefore_;
        if (ui_.get<"lb2">()->count() == 0)
            return;
        ++saves_;
        if (savesBlocked_) {
            if (boxes_ == boxesBefore)
                fail("a save that could not be written showed no error box");
            return;
        }
        QFile file(kListFile);
        if (!file.open(QIODevice::ReadOnly))
            fail("the save wrote no file");
        else if (file.readAll() != ListAsSaved(*ui_.get<"lb2">()))
            fail("the saved file differs from the list of " + std::to_string(ui_.get<"lb2">()->count()) + " lines");
    }

    void closeBox(QMessageBox *box)
    {
        ++boxes_;
        note("error box closed: " + box->text().toStdString());
        if (!savesBlocked_)
            fail("a message box while saves work: " + box->text().toStdString());
        else if (box->windowTitle() != QStringLiteral("Tower of Hanoi") || box->icon() != QMessageBox::Critical
                 || !box->text().startsWith(QStringLiteral("Datei \"")) || !box->text().endsWith(QLatin1Char('.')))
            fail("an unexpected box: " + box->windowTitle().toStdString() + ": " + box->text().toStdString());
        box->done(QMessageBox::Ok);
    }

    void act()
    {
        if (QApplication::activeWindow() != &window_)
            window_.activateWindow(); // given back after a message box
        if (heldArrow_) {
            if (clock_.elapsed() >= releaseAt_) {
                PostMouse(heldArrow_, QEvent::MouseButtonRelease, Centre(heldArrow_), Qt::LeftButton);
                heldArrow_ = nullptr;
            }
            return;
        }
        if (waitTicks_ > 0) {
            --waitTicks_;
            return;
        }
        if (done_ == total_) {
            endActions();
            return;
        }
        const Action action = source_.next(done_);
        action_log::add(std::to_string(done_) + ": " + Describe(action));
        perform(action);
        ++done_;
    }

    platform::UpDown *upDown(int control) const { return control == 1 ? ui_.get<"UpDown1">() : ui_.get<"UpDown2">(); }

    QWidget *keyTarget(int index) const
    {
        const std::array<QWidget *, kKeyTargets> targets
            = {ui_.get<"c12">(), ui_.get<"CB1">(), ui_.get<"R1">()->isChecked() ? ui_.get<"R1">() : ui_.get<"R2">(),
                ui_.get<"Button1">(), ui_.get<"Button2">(), ui_.get<"lb2">(), ui_.get<"Edit1">()};
        return targets[static_cast<std::size_t>(index)];
    }

    void perform(const Action &a)
    {
        switch (a.kind) {
        case Kind::BoardClick:
            PostClick(ui_.get<"PB1">(), a.at, a.button, a.twice);
            break;
        case Kind::Reset:
            PostClick(ui_.get<"Button1">());
            break;
        case Kind::Solution:
            PostClick(ui_.get<"Button2">(), Centre(ui_.get<"Button2">()), Qt::LeftButton, a.twice);
            break;
        case Kind::RodClick: {
            QRadioButton *radio = a.control == 1 ? ui_.get<"R1">() : ui_.get<"R2">();
            PostClick(radio, Indicator(radio));
            break;
        }
        case Kind::RodKey: {
            // The arrow keys move between the rod buttons from the one that
            // has the focus, the checked one.
            QRadioButton *checked = ui_.get<"R1">()->isChecked() ? ui_.get<"R1">() : ui_.get<"R2">();
            checked->setFocus(Qt::TabFocusReason);
            PostKey(checked, a.key);
            break;
        }
        case Kind::ArrowClick: {
            QToolButton *arrow = a.up ? upDown(a.control)->upButton() : upDown(a.control)->downButton();
            PostClick(arrow);
            break;
        }
        case Kind::ArrowKey:
            PostKey(upDown(a.control)->associate(), a.up ? Qt::Key_Up : Qt::Key_Down);
            break;
        case Kind::HeldArrow:
            heldArrow_ = a.up ? upDown(a.control)->upButton() : upDown(a.control)->downButton();
            PostMouse(heldArrow_, QEvent::MouseButtonPress, Centre(heldArrow_), Qt::LeftButton);
            releaseAt_ = clock_.elapsed() + a.amount;
            break;
        case Kind::TypeDisks:
            PostTyping(ui_.get<"Edit1">(), a.text);
            break;
        case Kind::TypeDelay:
            PostTyping(ui_.get<"Edit2">(), a.text);
            break;
        case Kind::ShortDelay:
            PostTyping(ui_.get<"Edit2">(), a.text);
            PostClick(ui_.get<"Button1">());
            break;
        case Kind::ToggleList:
            PostClick(ui_.get<"c12">(), Indicator(ui_.get<"c12">()));
            break;
        case Kind::AnimationOn:
            PostTyping(ui_.get<"Edit1">(), a.text);
            setAnimation(true);
            break;
        case Kind::AnimationOff:
            setAnimation(false);
            PostClick(ui_.get<"Button1">());
            break;
        case Kind::ListClick: {
            QWidget *rows = ui_.get<"lb2">()->viewport();
            PostClick(rows, QPoint(a.at.x() * rows->width() / 1000, a.at.y() * rows->height() / 1000), a.button);
            break;
        }
        case Kind::ListKey:
            PostKey(ui_.get<"lb2">(), a.key);
            break;
        case Kind::BoardKey:
        case Kind::EscapeKey: {
            QWidget *target = keyTarget(a.control);
            target->setFocus(Qt::OtherFocusReason);
            PostKey(target, a.key, a.modifiers, a.text);
            break;
        }
        case Kind::BlockSave:
            QFile::remove(kListFile);
            savesBlocked_ = QDir().mkdir(kListFile) || savesBlocked_;
            break;
        case Kind::UnblockSave:
            unblockSaves();
            break;
        case Kind::Wait:
            waitTicks_ = a.amount;
            break;
        }
    }

    // The check box may not show an earlier click yet: posted events can
    // wait while the timer fires again inside a solve.
    void setAnimation(bool on)
    {
        if (animated_ != on)
            PostClick(ui_.get<"CB1">(), Indicator(ui_.get<"CB1">()));
        animated_ = on;
    }

    void unblockSaves()
    {
        if (savesBlocked_ && !QDir().rmdir(kListFile))
            fail("could not remove the folder " + kListFile.toStdString());
        savesBlocked_ = false;
    }

    void endActions()
    {
        unblockSaves();
        if (ending_ == Ending::Quietly) {
            phase_ = Phase::WindingDown;
            return;
        }
        // A solve long enough to be closed in the middle: each move shown
        // with a pause.
        closeAfterTicks_ = source_.random().between(0, 5);
        note("the ending: 24 disks, delay factor 1, \"Solution\", close after " + std::to_string(closeAfterTicks_)
             + " turns of the running solve");
        PostTyping(ui_.get<"Edit1">(), QStringLiteral("24"));
        PostTyping(ui_.get<"Edit2">(), QStringLiteral("1"));
        phase_ = Phase::StartingSolve;
        phaseStart_ = clock_.elapsed();
    }

    void closeInTheMiddleOfASolve()
    {
        if (Idle) {
            // Start one unless a stopped solve is still unwinding.
            if (!window_.solveActive())
                PostClick(ui_.get<"Button2">());
            if (clock_.elapsed() - phaseStart_ > kLivenessLimitMs)
                fail("no solve started for the close");
            return;
        }
        if (closeAfterTicks_-- > 0)
            return;
        if (ending_ == Ending::CloseCall) {
            note("close()");
            if (window_.close())
                fail("close() closed the window in the middle of a solve");
        } else {
            note("close event posted to the window");
            QCoreApplication::postEvent(window_.windowHandle(), new QCloseEvent);
        }
        closeRequested_ = true;
        phase_ = Phase::Closing;
        phaseStart_ = clock_.elapsed();
    }

    void awaitClosed()
    {
        if (window_.isVisible()) {
            if (clock_.elapsed() - phaseStart_ > kLivenessLimitMs) {
                fail("the window is still open " + std::to_string(kLivenessLimitMs) + " ms after the close request");
                phase_ = Phase::WindingDown;
            }
            return;
        }
        if (ImagesExist())
            fail("the images outlived the window");
        finish();
    }

    // Stops whatever solve still runs and waits until it has unwound and no
    // posted click can start another.
    void windDown()
    {
        unblockSaves();
        if (heldArrow_) {
            PostMouse(heldArrow_, QEvent::MouseButtonRelease, Centre(heldArrow_), Qt::LeftButton);
            heldArrow_ = nullptr;
        }
        if (!Idle) {
            PostClick(ui_.get<"Button1">()); // "Reset" stops a running solve
            quietTicks_ = 0;
            return;
        }
        if (window_.solveActive()) {
            quietTicks_ = 0;
            return;
        }
        if (++quietTicks_ >= 3)
            finish();
    }

    void finish()
    {
        phase_ = Phase::Finished;
        timer_.stop();
        loop_.quit();
    }

    Tfhano &window_;
    const WindowControls ui_; // the controls of window_, found by their names
    const std::uint64_t seed_;
    const std::int64_t total_;
    ActionSource source_;
    const Ending ending_;

    QTimer timer_;
    QEventLoop loop_;
    QElapsedTimer clock_;
    Phase phase_ = Phase::Acting;
    std::int64_t done_ = 0;
    int waitTicks_ = 0;
    QToolButton *heldArrow_ = nullptr;
    qint64 releaseAt_ = 0;
    bool savesBlocked_ = false;
    bool animated_ = false; // "Animated moves" is unchecked at start
    int closeAfterTicks_ = 0;
    bool closeRequested_ = false;
    qint64 phaseStart_ = 0;
    int quietTicks_ = 0;

    std::optional<EventWatch> beforeHandlers_;
    QMetaObject::Connection boardCheck_;
    QMetaObject::Connection listCheck_;
    std::int64_t moveCountBefore_ = 0;
    bool activeBefore_ = false;
    int boxesBefore_ = 0;
    std::size_t checkedLines_ = 0;
    std::int64_t lastNumber_ = 0;

    std::vector<std::string> failures_;
    std::int64_t failedAfter_ = 0;
    bool inRunningSolve_ = false;
    int solvesSeen_ = 0;
    int deepestNesting_ = 0;
    int attempts_ = 0;
    int saves_ = 0;
    int boxes_ = 0;
};

// ---------------------------------------------------------------------------

class RandomEventsBase : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(dir_.entered());
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    void runAndCheck(std::uint64_t seed, std::int64_t actions)
    {
        RandomRun run(*w, seed, actions);
        run.run();
        std::printf("%s\n", run.summary().c_str());
        if (run.failed())
            ADD_FAILURE() << run.report();
    }

private:
    WorkingDirectory dir_;
};

class RandomEvents : public RandomEventsBase, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(RandomEvents, LeaveTheGameSound)
{
    runAndCheck(GetParam(), kActionsPerFixedSeed);
}

INSTANTIATE_TEST_SUITE_P(Fixed, RandomEvents, ::testing::ValuesIn(kFixedSeeds),
                         [](const auto &p) { return "seed_" + std::to_string(p.param); });

// A number from the environment, or the fallback when the variable is unset.
template <typename T>
bool FromEnvironment(const char *name, T fallback, T &value)
{
    const char *text = std::getenv(name);
    if (!text || !*text) {
        value = fallback;
        return true;
    }
    char *end = nullptr;
    const unsigned long long parsed = std::strtoull(text, &end, 10);
    value = static_cast<T>(parsed);
    return *end == '\0' && text[0] != '-';
}

class RandomEventsFromEnvironment : public RandomEventsBase {};

TEST_F(RandomEventsFromEnvironment, LeaveTheGameSound)
{
    std::uint64_t seed = 0;
    std::int64_t actions = 0;
    ASSERT_TRUE(FromEnvironment(kSeedVariable, kDefaultSeed, seed)) << kSeedVariable << " is not a number";
    ASSERT_TRUE(FromEnvironment(kActionsVariable, kDefaultActions, actions)) << kActionsVariable << " is not a number";
    runAndCheck(seed, actions);
}

} // namespace
} // namespace hanoi::itest
