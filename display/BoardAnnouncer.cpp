// The board's announcer: publishes the board's reports with the events of
// what changed, and tells the board's news, as Qt's release allows.
#include "display/BoardAnnouncer.h"

#include "display/BoardAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace hanoi {

namespace {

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

// Gives the board's news their notifications.
QAccessibleInterface *NewsFactory(const QString &, QObject *object)
{
    auto *news = dynamic_cast<NewsWidget *>(object);
    return news ? new NewsInterface(news) : nullptr;
}
#endif

void Send(QAccessibleInterface *iface, QAccessible::Event type)
{
    if (!iface)
        return;
    QAccessibleEvent event(iface, type);
    QAccessible::updateAccessibility(&event);
}

void SendSelectedChanged(QAccessibleInterface *rod)
{
    if (!rod)
        return;
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(rod, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace

BoardAnnouncer::BoardAnnouncer(QWidget *board)
    : QObject(board)
    , board_(board)
    , shown_(new ShownBoardReport(board))
{
    setObjectName(QStringLiteral("boardAnnouncer"));
#if !HANOI_QT_HAS_ANNOUNCEMENTS
    QAccessible::installFactory(NewsFactory);
#endif
}

void BoardAnnouncer::tell(const QString &news)
{
#if HANOI_QT_HAS_ANNOUNCEMENTS
    // Announced politely: after what the screen reader is saying, as the
    // player's own step follows what it said before. The control that has
    // the focus announces it (the board while it is played): Orca drops an
    // event that follows one of its kind from the same program within a
    // tenth of a second unless it comes from the focused object, so the
    // board, told while the focus was on the solve button, lost the stop
    // of a solve just started.
    QWidget *focused = QApplication::focusWidget();
    QAccessibleAnnouncementEvent event(focused && focused->window() == board_->window() ? focused : board_, news);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
#else
    QWidget *before = news_.empty() ? nullptr : news_[latest_];
    if (news_.size() < kNewsKept) {
        auto *made = new NewsWidget(board_->parentWidget());
        made->setObjectName(QStringLiteral("boardNews"));
        made->setGeometry(0, 0, 0, 0);
        news_.push_back(made);
        latest_ = news_.size() - 1;
    } else {
        latest_ = (latest_ + 1) % news_.size();
    }
    QWidget *now = news_[latest_];
    now->setAccessibleName(news);
    if (before)
        before->hide();
    now->show();
#endif
}

void BoardAnnouncer::publish(const BoardReport &report)
{
    if (report == shown_->report())
        return;
    const BoardReport before = shown_->report();
    QAccessibleInterface *board = QAccessible::queryAccessibleInterface(board_);
    if (!board)
        return;
    const std::size_t rodsBefore = before.rods.size();
    const std::size_t rodsNow = report.rods.size();

    // Rods that leave go while they are still children; rods that come are
    // told once they are.
    for (std::size_t i = rodsNow; i < rodsBefore; ++i)
        Send(board->child(static_cast<int>(i)), QAccessible::ObjectDestroyed);
    shown_->set(report);
    for (std::size_t i = rodsBefore; i < rodsNow; ++i)
        Send(board->child(static_cast<int>(i)), QAccessible::ObjectCreated);
    if (rodsNow != rodsBefore)
        Send(board, QAccessible::ObjectReorder);

    for (std::size_t i = 0; i < std::min(rodsBefore, rodsNow); ++i) {
        QAccessibleInterface *rod = board->child(static_cast<int>(i));
        if (report.rods[i].name != before.rods[i].name)
            Send(rod, QAccessible::NameChanged);
        if (report.rods[i].description != before.rods[i].description)
            Send(rod, QAccessible::DescriptionChanged);
    }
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
