#include "IntegrationSupport.h"

#include "platform/Messages.h"
#include "puzzle/State.h"

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>

namespace hanoi::itest {

BoardRods CurrentBoard()
{
    BoardRods board;
    for (int r = 1; r <= kMaxRods; ++r)
        for (int k = 1; k <= Rods[r][0] && k < kSlots; ++k)
            board[static_cast<std::size_t>(r)].push_back(Rods[r][k]);
    return board;
}

BoardRods StartBoard(int n)
{
    return test::GameModel(3, n).board();
}

std::string BoardViolation(int rods, int n)
{
    std::vector<int> seen(static_cast<std::size_t>(n) + 1, 0);
    int total = 0;
    for (int r = 1; r <= rods; ++r) {
        const int count = Rods[r][0];
        if (count < 0 || count >= kSlots)
            return "rod " + std::to_string(r) + " has count " + std::to_string(count);
        total += count;
        for (int k = 1; k <= count; ++k) {
            const int d = Rods[r][k];
            if (d < 1 || d > n)
                return "rod " + std::to_string(r) + " holds disk " + std::to_string(d);
            ++seen[static_cast<std::size_t>(d)];
            if (k > 1 && Rods[r][k - 1] >= d)
                return "rod " + std::to_string(r) + ": disk " + std::to_string(d) + " lies on disk "
                    + std::to_string(Rods[r][k - 1]);
        }
    }
    if (total != n)
        return "the counts add up to " + std::to_string(total);
    for (int d = 1; d <= n; ++d)
        if (seen[static_cast<std::size_t>(d)] != 1)
            return "disk " + std::to_string(d) + " lies " + std::to_string(seen[static_cast<std::size_t>(d)]) + " times";
    return {};
}

std::optional<ParsedMove> ParseMoveLine(const QString &line)
{
    // Digits without a leading zero, a tab, a rod letter, " to ", a rod letter.
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    if (tab < 1 || line.size() != tab + 7 || line.at(0) == QLatin1Char('0'))
        return std::nullopt;
    ParsedMove move;
    for (qsizetype i = 0; i < tab; ++i) {
        const char16_t c = line.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        move.number = move.number * 10 + (c - u'0');
    }
    const char16_t from = line.at(tab + 1).unicode();
    const char16_t to = line.at(tab + 6).unicode();
    if (from < u'A' || from > u'D' || to < u'A' || to > u'D' || line.mid(tab + 2, 4) != QStringLiteral(" to "))
        return std::nullopt;
    move.from = from - u'A' + 1;
    move.to = to - u'A' + 1;
    return move;
}

std::string ReplayFault(const std::vector<QString> &lines, GameModel &model)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto move = ParseMoveLine(lines[i]);
        if (!move)
            return "line " + std::to_string(i + 1) + " is not a move line: " + lines[i].toStdString();
        if (move->number != static_cast<std::int64_t>(i) + 1)
            return "line " + std::to_string(i + 1) + " has number " + std::to_string(move->number);
        if (const std::string fault = model.move(move->from, move->to); !fault.empty())
            return "move " + std::to_string(i + 1) + " " + lines[i].toStdString() + ": " + fault;
    }
    return {};
}

int NestedSolves(const Tfhano &window)
{
    return test::FindControl<SolveLifecycle>(window, "solveLifecycle")->nested();
}

void PostMouse(QWidget *target, QEvent::Type type, QPointF at, Qt::MouseButton button)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QCoreApplication::postEvent(target,
                                new QMouseEvent(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier));
}

void PostClick(QWidget *target, QPointF at, Qt::MouseButton button, bool twice)
{
    PostMouse(target, QEvent::MouseButtonPress, at, button);
    PostMouse(target, QEvent::MouseButtonRelease, at, button);
    if (twice) {
        PostMouse(target, QEvent::MouseButtonDblClick, at, button);
        PostMouse(target, QEvent::MouseButtonRelease, at, button);
    }
}

void PostClick(QWidget *target)
{
    PostClick(target, QPointF(target->width() / 2.0, target->height() / 2.0));
}

WhileProcessing::WhileProcessing(std::function<bool()> step)
    : step_(std::move(step))
{
    timer_.setInterval(0);
    TickBetweenWaits(timer_, [this] {
        if (!done_ && step_()) {
            done_ = true;
            timer_.stop();
        }
    });
    timer_.start();
}

void TickBetweenWaits(QTimer &timer, std::function<void()> tick)
{
    QObject::connect(&timer, &QTimer::timeout, &timer, [&timer, tick] {
        if (!platform::Waiting()) {
            tick();
            return;
        }
        timer.stop();
        platform::RunWhenNotWaiting(&timer, [&timer, tick] {
            timer.start();
            tick();
        });
    });
}

QMessageBox *OpenMessageBox()
{
    QMessageBox *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box)
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *candidate = qobject_cast<QMessageBox *>(widget); candidate && candidate->isVisible())
                box = candidate;
    return box;
}

SeenMessageBox CatchMessageBox(const std::function<void()> &action)
{
    SeenMessageBox seen;
    WhileProcessing watcher([&seen] {
        QMessageBox *box = OpenMessageBox();
        if (!box)
            return false;
        seen.seen = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.criticalIcon = box->icon() == QMessageBox::Critical;
        box->done(QMessageBox::Ok);
        return true;
    });
    action();
    return seen;
}

} // namespace hanoi::itest
