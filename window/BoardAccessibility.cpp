/*
 * Puts the game's global state into words and tells assistive technology what changed in it.
 * ReportBoard and the news functions read the rods, counters and picked rods at the moment of the
 * call, so a caller must play the step first. The accessible objects take their rods and texts
 * from the report last published, which BoardAnnouncer holds. Its constructor installs
 * BoardFactory, through which Qt gets the board's object; that object makes its rods when first
 * asked for them. publish() compares the new report with the old one and sends an event for each
 * difference, while tell() speaks a sentence apart from any report.
 */
#include "window/BoardAccessibility.h"

#include "puzzle/BoardLayout.h"
#include "puzzle/Counters.h"
#include "puzzle/ManualMove.h"
#include "puzzle/State.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <array>

namespace hanoi {

namespace {

// Disks are told by size, 1 being the smallest; inside the game disk 1 is
// the largest.
int SizeOf(int disk)
{
    // With 5 disks, disk 5 gives size 1 and disk 1 gives size 5.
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
    // Element 0 of a rod is its number of disks; the disks follow from index 1, the bottom one
    // first.
    const int count = Rods[rod][0];
    if (count == 0)
        return QStringLiteral("empty");
    // Reached only with at least one disk on the rod, so there is a top disk to ask for.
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
    // Of 3 disks in the game, a rod holding disks 1 and 3 reads "3, 1": the bottom disk is told
    // first.
    for (int k = 1; k <= count; ++k)
        sizes << QString::number(SizeOf(Rods[rod][k]));
    return {name, QStringLiteral("Sizes from the bottom up: ") + sizes.join(QStringLiteral(", "))};
}

// "A: 4 disks, top disk size 2"
QString RodNews(int rod)
{
    return RodLetterText(rod) + QStringLiteral(": ") + RodContents(rod);
}

// The two classes need each other: the board makes rods, and a rod asks the board. The rod's
// methods that use the board are therefore defined after both classes.
class BoardInterface;

// One rod of the board. It has no object of its own; the board makes it
// and deletes it.
class RodInterface : public QAccessibleInterface {
public:
    RodInterface(BoardInterface *board, int index)
        : board_(board)
        , index_(index)
    {
    }

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

private:
    // Not owned. The board's destructor deletes its rods, so the pointer is good for as long as
    // the rod exists.
    BoardInterface *board_;
    int index_;
};

// The board: a list of the rods in play, from which a first click picks one.
class BoardInterface : public QAccessibleWidget {
public:
    BoardInterface(QWidget *board, BoardAnnouncer *announcer)
        : QAccessibleWidget(board, QAccessible::List)
        , announcer_(announcer)
    {
    }

    // A rod has no QObject whose end would make Qt drop its accessible object, so the board must
    // delete the ones it registered. An id of 0 is a rod nobody asked for.
    ~BoardInterface() override
    {
        for (QAccessible::Id id : rodIds_)
            if (id != 0)
                QAccessible::deleteAccessibleInterface(id);
    }

    const BoardReport &report() const
    {
        // Stands in once the announcer is gone: the board then has no children, and rods still
        // held by a reader become invalid.
        static const BoardReport none;
        return announcer_ ? announcer_->published() : none;
    }

    // Taken from the published rods and not from the game, so that the hit zones match the
    // children a reader sees, even between a change of the game and its publication.
    bool fourRods() const { return report().rods.size() == 4; }

    int childCount() const override { return static_cast<int>(report().rods.size()); }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // A reference, so that the id registered below is kept in the array. Later calls then
        // return the same object for the same rod. The id also stays when the rod leaves play;
        // until it returns, the bounds check above keeps it from being handed out.
        QAccessible::Id &id = rodIds_[static_cast<std::size_t>(index)];
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(
                new RodInterface(const_cast<BoardInterface *>(this), index));
        return QAccessible::accessibleInterface(id);
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            const QAccessible::Id id = rodIds_[static_cast<std::size_t>(i)];
            // Looks only at rods already made; one with no id yet cannot be the object passed in.
            if (id != 0 && QAccessible::accessibleInterface(id) == child)
                return i;
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        if (!widget()->rect().contains(local))
            return nullptr;
        // Rods count from 1 and children from 0, so a hit on rod 3 is child 2; 0 is a hit on no
        // rod.
        const int rod = HitRod(fourRods(), widget()->width(), local.x());
        return rod != 0 ? child(rod - 1) : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description)
            return report().description;
        return QAccessibleWidget::text(t);
    }

    // The rod's column on the screen: the zone a click hits it in.
    QRect rodRect(int index) const
    {
        const ColumnRange columns = RodHitColumns(fourRods(), widget()->width(), index + 1);
        // A QRect made from two corners includes both, hence the 1 taken off: a board 400 high
        // runs from row 0 to row 399.
        const QRect local(QPoint(columns.first, 0), QPoint(columns.last, widget()->height() - 1));
        return local.translated(widget()->mapToGlobal(QPoint(0, 0)));
    }

private:
    // Becomes null by itself when the announcer is destroyed, which report() checks for.
    QPointer<BoardAnnouncer> announcer_;
    // Mutable because child() is const but fills it in on demand; 0 marks a rod not made yet.
    mutable std::array<QAccessible::Id, kMaxRods> rodIds_{};
};

bool RodInterface::isValid() const
{
    // When the fourth rod leaves play, its index 3 is no longer below the count of 3. A reader may
    // still hold the object, so the methods that index the report or ask for a rectangle check
    // this first.
    return board_->isValid() && index_ < board_->childCount();
}

QWindow *RodInterface::window() const
{
    return board_->window();
}

QAccessibleInterface *RodInterface::parent() const
{
    return board_;
}

QString RodInterface::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    const BoardReport::Rod &rod = board_->report().rods[static_cast<std::size_t>(index_)];
    switch (t) {
    case QAccessible::Name:
        return rod.name;
    case QAccessible::Description:
        return rod.description;
    default:
        return {};
    }
}

QRect RodInterface::rect() const
{
    return isValid() ? board_->rodRect(index_) : QRect();
}

QAccessible::State RodInterface::state() const
{
    QAccessible::State state;
    state.selectable = true;
    // The pick counts from 1, so 2 selects index 1, and 0, no pick, matches no rod.
    state.selected = isValid() && board_->report().picked == index_ + 1;
    if (!isValid())
        state.invalid = true;
    return state;
}

#if !HANOI_QT_HAS_ANNOUNCEMENTS
// One news of the board's: a widget of no size, so that it shows nothing
// and takes no click, whose accessible object is a notification named by
// the news. A screen reader speaks a notification when it is shown, so a
// news is told by showing its widget; the one before is hidden then.
class NewsWidget : public QWidget {
public:
    using QWidget::QWidget;
};

class NewsInterface : public QAccessibleWidget {
public:
    explicit NewsInterface(QWidget *news)
        : QAccessibleWidget(news, QAccessible::Notification)
    {
    }
};

#endif

// Gives the widget that holds an announcer the board's accessible object,
// and the board's news, where they are notifications, their own.
QAccessibleInterface *BoardFactory(const QString &, QObject *object)
{
    // Qt asks the factory about objects of other kinds too; null leaves them to the other
    // factories.
    if (!object || !object->isWidgetType())
        return nullptr;
#if !HANOI_QT_HAS_ANNOUNCEMENTS
    // NewsWidget declares no Q_OBJECT, so its meta-object is QWidget's and qobject_cast could not
    // tell it apart.
    if (auto *news = dynamic_cast<NewsWidget *>(object))
        return new NewsInterface(news);
#endif
    // Direct children only: a window that holds the board also has the announcer somewhere below
    // it, and must not be taken for the board.
    auto *announcer = object->findChild<BoardAnnouncer *>(QString(), Qt::FindDirectChildrenOnly);
    return announcer ? new BoardInterface(static_cast<QWidget *>(object), announcer) : nullptr;
}

void Send(QAccessibleInterface *iface, QAccessible::Event type)
{
    if (!iface)
        return;
    // Addressed by the interface, since a rod has no object to name.
    QAccessibleEvent event(iface, type);
    QAccessible::updateAccessibility(&event);
}

void SendSelectedChanged(QAccessibleInterface *rod)
{
    if (!rod)
        return;
    // Says which flag changed, not its new value; that is read from the rod's state(), so the new
    // report must be in place before this is sent.
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(rod, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace

BoardReport ReportBoard(bool fourRods, const QString &instructions, std::int64_t wonInMoves)
{
    BoardReport report;
    for (int rod = 1; rod <= RodsInPlay(fourRods); ++rod)
        report.rods.push_back(ReportRod(rod));
    report.picked = PickedRod(fourRods);
    if (wonInMoves != 0)
        report.description = QStringLiteral("Solved in %1 moves (the minimum is %2): the whole tower stands on rod %3. ")
                                 .arg(wonInMoves)
                                 .arg(MinMovesText(MinMoves), RodLetterText(RodsInPlay(fourRods)));
    report.description += instructions + QLatin1Char(' ') + kSizesNote;
    return report;
}

QString ClickNews(const ClickOutcome &outcome, bool fourRods, std::int64_t wonInMoves)
{
    // A pick that leaves no rod picked is told by SourceRod: within the rods in play it was an
    // empty rod, otherwise the click met none.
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
        // The move is already played, so both rods are told as it left them: "Move 7: A to C. A:
        // empty. C: 3 disks, top disk size 1". One arg() call fills all five places together, so
        // no inserted text is searched for place markers.
        QString news = QStringLiteral("Move %1: %2 to %3. %4. %5")
                           .arg(MoveCountText(), RodLetterText(SourceRod), RodLetterText(TargetRod),
                                RodNews(SourceRod), RodNews(TargetRod));
        if (wonInMoves != 0)
            news += QStringLiteral(". You won in %1 moves (the minimum is %2)").arg(wonInMoves).arg(MinMovesText(MinMoves));
        return news;
    }
    case ClickOutcome::Kind::Illegal:
        return QStringLiteral("%1, counted as move %2").arg(QString::fromStdString(outcome.line), MoveCountText());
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
        .arg(QString::number(DiskCount), RodLetterText(RodsInPlay(fourRods)), MinMovesText(MinMoves));
}

QString SolveEndNews(bool fourRods)
{
    // Only the board tells a finished solve from a stopped one, so this must be called before the
    // rods are changed again.
    if (TowerOnLastRod(fourRods))
        return QStringLiteral("Solve ended: the tower stands on rod %1 after %2 moves")
            .arg(RodLetterText(RodsInPlay(fourRods)), MoveCountText());
    return QStringLiteral("Solve stopped after %1 moves").arg(MoveCountText());
}

BoardAnnouncer::BoardAnnouncer(QWidget *board)
    : QObject(board)
    , board_(board)
{
    setObjectName(QStringLiteral("boardAnnouncer"));
    QAccessible::installFactory(BoardFactory);
}

void BoardAnnouncer::tell(const QString &news)
{
#if HANOI_QT_HAS_ANNOUNCEMENTS
    // The board announces it, politely: after what the screen reader is
    // saying, as the player's own step follows what it said before.
    QAccessibleAnnouncementEvent event(board_, news);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
#else
    // Taken before latest_ moves on, to be hidden further down.
    QWidget *before = news_.empty() ? nullptr : news_[latest_];
    if (news_.size() < kNewsKept) {
        // A sibling of the board, owned by the board's parent widget.
        auto *made = new NewsWidget(board_->parentWidget());
        made->setObjectName(QStringLiteral("boardNews"));
        made->setGeometry(0, 0, 0, 0);
        news_.push_back(made);
        latest_ = news_.size() - 1;
    } else {
        // With all four made, the oldest is used again: after index 3 comes (3 + 1) % 4 = 0. It
        // was hidden when the news after it was told, so show() below really shows it.
        latest_ = (latest_ + 1) % news_.size();
    }
    QWidget *now = news_[latest_];
    // Named before it is shown, because the showing is what makes a reader ask for the name.
    now->setAccessibleName(news);
    if (before)
        before->hide();
    now->show();
#endif
}

void BoardAnnouncer::publish(const BoardReport &report)
{
    if (report == published_)
        return;
    // A copy, since published_ is overwritten before the comparisons below.
    const BoardReport before = published_;
    QAccessibleInterface *board = QAccessible::queryAccessibleInterface(board_);
    if (!board)
        return;
    const std::size_t rodsBefore = before.rods.size();
    const std::size_t rodsNow = report.rods.size();

    // Rods that leave go while they are still children; rods that come are
    // told once they are.
    for (std::size_t i = rodsNow; i < rodsBefore; ++i)
        Send(board->child(static_cast<int>(i)), QAccessible::ObjectDestroyed);
    // child() checks its index against published_. Going from 4 rods to 3, child(3) exists only
    // above this line; going from 3 to 4, only below it. The name, description and pick events
    // also come after it, so a reader that answers one by asking gets the new values.
    published_ = report;
    for (std::size_t i = rodsBefore; i < rodsNow; ++i)
        Send(board->child(static_cast<int>(i)), QAccessible::ObjectCreated);
    if (rodsNow != rodsBefore)
        Send(board, QAccessible::ObjectReorder);

    // Only rods in both reports are compared; going from 3 to 4, these are indices 0 to 2, as the
    // new rod has been told as a whole.
    for (std::size_t i = 0; i < std::min(rodsBefore, rodsNow); ++i) {
        QAccessibleInterface *rod = board->child(static_cast<int>(i));
        if (report.rods[i].name != before.rods[i].name)
            Send(rod, QAccessible::NameChanged);
        if (report.rods[i].description != before.rods[i].description)
            Send(rod, QAccessible::DescriptionChanged);
    }
    // A pick that passes from one rod to another sends two events, the old rod's first. If the old
    // rod has left play, child() gives null and nothing is sent for it.
    if (report.picked != before.picked) {
        if (before.picked != 0)
            SendSelectedChanged(board->child(before.picked - 1));
        if (report.picked != 0)
            SendSelectedChanged(board->child(report.picked - 1));
    }
    if (report.description != before.description)
        Send(board, QAccessible::DescriptionChanged);
}

} // namespace hanoi
