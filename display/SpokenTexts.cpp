// The texts a screen reader is told of the board: its report and the news
// of each step, made from the game's globals as they stand.
#include "display/SpokenTexts.h"

#include "puzzle/ManualMove.h"
#include "puzzle/State.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace hanoi {

namespace {

// Disks are told by size, 1 being the smallest; inside the game disk 1 is
// the largest.
int SizeOf(int disk)
{
    return DiskCount + 1 - disk;
}

const QString kSizesNote = QStringLiteral("Disk sizes count from 1, the smallest.");

QString RodLetterText(int rod)
{
    return QString(QLatin1Char(RodLetter(rod)));
}

// What rod `rod` holds: "empty", "1 disk, size 3" or "5 disks, top disk
// size 1".
QString RodContents(int rod)
{
    const int count = Rods[rod][0];
    if (count == 0)
        return QStringLiteral("empty");
    const int top = SizeOf(TopDisk(rod));
    return count == 1 ? QStringLiteral("1 disk, size %1").arg(top)
                      : QStringLiteral("%1 disks, top disk size %2").arg(count).arg(top);
}

BoardReport::Rod ReportRod(int rod)
{
    const QString name = QStringLiteral("Rod ") + RodLetterText(rod) + QStringLiteral(": ") + RodContents(rod);
    const int count = Rods[rod][0];
    if (count == 0)
        return {name, QStringLiteral("No disks")};
    QStringList sizes;
    for (int k = 1; k <= count; ++k)
        sizes << QString::number(SizeOf(Rods[rod][k]));
    return {name, QStringLiteral("Sizes from the bottom up: ") + sizes.join(QStringLiteral(", "))};
}

// "A: 4 disks, top disk size 2"
QString RodNews(int rod)
{
    return RodLetterText(rod) + QStringLiteral(": ") + RodContents(rod);
}

// A count of moves as a sentence says it: in full, in the locale's digit
// groups.
QString SpokenCount(double moves)
{
    return QLocale().toString(static_cast<qlonglong>(std::llround(moves)));
}

// "1 move", "12 moves": a count of moves with its noun.
QString SpokenMoves(double moves)
{
    return std::llround(moves) == 1 ? QStringLiteral("1 move") : SpokenCount(moves) + QStringLiteral(" moves");
}

} // namespace

BoardReport ReportBoard(bool fourRods, const QString &instructions)
{
    BoardReport report;
    for (int rod = 1; rod <= RodsInPlay(fourRods); ++rod)
        report.rods.push_back(ReportRod(rod));
    report.picked = PickedRod(fourRods);
    report.description = instructions + QLatin1Char(' ') + kSizesNote;
    return report;
}

QString ClickNews(const ClickOutcome &outcome, bool fourRods, std::int64_t wonInMoves)
{
    switch (outcome.kind) {
    case ClickOutcome::Kind::Ignored:
        return {};
    case ClickOutcome::Kind::Pick:
        if (const int picked = PickedRod(fourRods); picked != 0)
            return QStringLiteral("%1 picked, %2").arg(RodLetterText(picked), RodContents(picked));
        if (SourceRod >= 1 && SourceRod <= RodsInPlay(fourRods))
            return QStringLiteral("%1 is empty, nothing picked").arg(RodLetterText(SourceRod));
        return QStringLiteral("No rod there, nothing picked");
    case ClickOutcome::Kind::Legal: {
        QString news = QStringLiteral("Move %1: %2 to %3. %4. %5")
                           .arg(SpokenCount(static_cast<double>(MoveCount)), RodLetterText(SourceRod), RodLetterText(TargetRod),
                                RodNews(SourceRod), RodNews(TargetRod));
        if (wonInMoves != 0)
            news += QStringLiteral(". You won in %1 moves (the minimum is %2)")
                        .arg(SpokenCount(static_cast<double>(wonInMoves)), SpokenCount(MinMoves));
        return news;
    }
    case ClickOutcome::Kind::Illegal:
        return QStringLiteral("%1, counted as move %2")
            .arg(QString::fromStdString(outcome.line), SpokenCount(static_cast<double>(MoveCount)));
    }
    return {};
}

QString DropNews(int rod)
{
    return QStringLiteral("%1 no longer picked").arg(RodLetterText(rod));
}

QString NewGameNews(bool fourRods)
{
    return QStringLiteral("New game: %1 disks on rod A, %2 rods").arg(DiskCount).arg(RodsInPlay(fourRods));
}

QString SolveStartNews(bool fourRods)
{
    return QStringLiteral("Solve started: %1 disks to rod %2 in %3 moves")
        .arg(QString::number(DiskCount), RodLetterText(RodsInPlay(fourRods)), SpokenCount(MinMoves));
}

QString SolveEndNews(bool fourRods)
{
    if (TowerOnLastRod(fourRods))
        return QStringLiteral("Solve ended: the tower stands on rod %1 after %2 moves")
            .arg(RodLetterText(RodsInPlay(fourRods)), SpokenCount(static_cast<double>(MoveCount)));
    return QStringLiteral("Solve stopped after %1").arg(SpokenMoves(static_cast<double>(MoveCount)));
}

} // namespace hanoi
