// The tests' model of the game's rules (GameModel.h).
#include "GameModel.h"

#include <gtest/gtest.h>

namespace hanoi::test {

QString MoveText(std::int64_t number, char from, char to)
{
    return QString::number(number) + QLatin1Char('\t') + QLatin1Char(from) + QStringLiteral(" to ")
        + QLatin1Char(to);
}

QString IllegalAttemptText(char from, char to)
{
    return QStringLiteral("Fehler: ") + QLatin1Char(from) + QStringLiteral(" to ") + QLatin1Char(to);
}

QByteArray SavedList(const std::vector<QString> &lines)
{
    QByteArray text;
    for (const QString &line : lines)
        text += line.toLatin1() + "\r\n";
    return text;
}

namespace {

// Appends the moves that carry n disks from `from` to `to` over `via`:
// n - 1 disks aside, the largest across, n - 1 disks on top of it.
void AppendThreeRodSolution(int n, int from, int to, int via, std::vector<std::pair<int, int>> &moves)
{
    // No disks need no moves, which ends the recursion.
    if (n == 0)
        return;
    // For n = 2 from rod 1 to 3 over 2 this gives 1 to 2, then 1 to 3, then 2 to 3.
    AppendThreeRodSolution(n - 1, from, via, to, moves);
    moves.emplace_back(from, to);
    AppendThreeRodSolution(n - 1, via, to, from, moves);
}

} // namespace

std::vector<std::pair<int, int>> ThreeRodSolution(int n)
{
    std::vector<std::pair<int, int>> moves;
    moves.reserve((std::size_t{1} << n) - 1);
    AppendThreeRodSolution(n, 1, 3, 2, moves);
    return moves;
}

std::vector<QString> ThreeRodSolutionLines(int n)
{
    std::vector<QString> lines;
    // The number is taken from the size before the line is added, so the first line is number 1.
    for (const auto &[from, to] : ThreeRodSolution(n))
        lines.push_back(MoveText(static_cast<std::int64_t>(lines.size()) + 1, RodLetter(from), RodLetter(to)));
    return lines;
}

GameModel::GameModel(int rods, int disks)
    : rods_(rods)
    , disks_(disks)
{
    // Disk 1, the largest, goes in first, so back() is the top disk of a rod and a higher number
    // means a smaller disk.
    for (int d = 1; d <= disks; ++d)
        board_[1].push_back(d);
}

GameModel GameModel::TowerOn(int rod, int disks)
{
    GameModel game = Start(disks);
    // The other rods are empty at the start, so the swap moves the whole tower without counting or
    // listing a move.
    std::swap(game.board_[1], game.board_[static_cast<std::size_t>(rod)]);
    return game;
}

std::string GameModel::fault(int from, int to) const
{
    // This check comes first because rod() indexes the array without checking its range.
    if (from < 1 || from > rods_ || to < 1 || to > rods_)
        return "rod out of play";
    if (from == to)
        return "move onto the same rod";
    const std::vector<int> &source = rod(from);
    const std::vector<int> &target = rod(to);
    if (source.empty())
        return "source rod is empty";
    // With disk 3 on top of the target and disk 2 on top of the source, 3 > 2 refuses the move.
    if (!target.empty() && target.back() > source.back())
        return "disk " + std::to_string(source.back()) + " onto smaller disk " + std::to_string(target.back());
    return {};
}

std::string GameModel::move(int from, int to)
{
    // Returning before anything changes keeps the board, the count, the list and also the pick as
    // they were.
    if (std::string problem = fault(from, to); !problem.empty())
        return problem;
    auto &source = board_[static_cast<std::size_t>(from)];
    board_[static_cast<std::size_t>(to)].push_back(source.back());
    source.pop_back();
    picked_ = 0;
    ++attempts_;
    lines_.push_back(MoveText(attempts_, RodLetter(from), RodLetter(to)));
    return {};
}

GameModel GameModel::moved(int from, int to) const
{
    GameModel next = *this;
    // ADD_FAILURE does not stop the test, so after an illegal move the caller still gets a copy
    // with the board unchanged.
    if (const std::string problem = next.move(from, to); !problem.empty())
        ADD_FAILURE() << "expected a legal move " << RodLetter(from) << " to " << RodLetter(to) << ": " << problem;
    next.picked_ = 0;
    return next;
}

GameModel GameModel::pickedRod(int rod) const
{
    GameModel next = *this;
    next.picked_ = rod;
    return next;
}

void GameModel::click(int rod)
{
    if (picked_ == 0) {
        if (!this->rod(rod).empty())
            picked_ = rod;
        return;
    }
    const int from = picked_;
    // The pick is dropped here because move() leaves it in place when it refuses. A second click
    // on the picked rod also ends up as an illegal attempt.
    picked_ = 0;
    if (move(from, rod).empty())
        return;
    // Illegal attempts share the counter with moves, though their lines carry no number: after
    // move 1 and one illegal attempt, the next legal move is listed as 3.
    ++attempts_;
    lines_.push_back(IllegalAttemptText(RodLetter(from), RodLetter(rod)));
}

QByteArray GameModel::savedList() const
{
    return SavedList(lines_);
}

} // namespace hanoi::test
