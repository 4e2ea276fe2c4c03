// The board's accessible object: a list of the rods in play, as the report
// shown tells them, each at its column on the screen.
#include "display/BoardAccessible.h"

#include "platform/AccessibleItem.h"
#include "puzzle/BoardLayout.h"
#include "puzzle/ManualMove.h"
#include "puzzle/State.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

#include <array>

namespace hanoi {

namespace {

class BoardInterface;

// One rod of the board. It has no object of its own; the board makes it
// and deletes it.
class RodInterface : public platform::AccessibleItem {
public:
    RodInterface(BoardInterface *board, int index)
        : board_(board)
        , index_(index)
    {
    }

    bool isValid() const override;
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::State state() const override;

private:
    BoardInterface *board_;
    int index_;
};

// The board: a list of the rods in play, from which a first click picks one.
class BoardInterface : public QAccessibleWidget {
public:
    BoardInterface(QWidget *board, ShownBoardReport *shown)
        : QAccessibleWidget(board, QAccessible::List)
        , shown_(shown)
    {
    }

    ~BoardInterface() override
    {
        for (QAccessible::Id id : rodIds_)
            if (id != 0)
                QAccessible::deleteAccessibleInterface(id);
    }

    const BoardReport &report() const
    {
        static const BoardReport none;
        return shown_ ? shown_->report() : none;
    }

    bool fourRods() const { return report().rods.size() == 4; }

    int childCount() const override { return static_cast<int>(report().rods.size()); }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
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
        const QRect local(QPoint(columns.first, 0), QPoint(columns.last, widget()->height() - 1));
        return local.translated(widget()->mapToGlobal(QPoint(0, 0)));
    }

private:
    QPointer<ShownBoardReport> shown_;
    mutable std::array<QAccessible::Id, kMaxRods> rodIds_{};
};

bool RodInterface::isValid() const
{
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
    state.selected = isValid() && board_->report().picked == index_ + 1;
    if (!isValid())
        state.invalid = true;
    return state;
}

// The report that a widget holds as a child, if any.
ShownBoardReport *ShownReportOf(QObject *object)
{
    for (QObject *child : object->children())
        if (auto *shown = dynamic_cast<ShownBoardReport *>(child))
            return shown;
    return nullptr;
}

// Gives the widget that holds a shown report the board's accessible object.
QAccessibleInterface *BoardFactory(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    ShownBoardReport *shown = ShownReportOf(object);
    return shown ? new BoardInterface(static_cast<QWidget *>(object), shown) : nullptr;
}

} // namespace

ShownBoardReport::ShownBoardReport(QWidget *board)
    : QObject(board)
{
    setObjectName(QStringLiteral("shownBoardReport"));
    QAccessible::installFactory(BoardFactory);
}

} // namespace hanoi
