// The accessibility events the program sends, seen in-process as a screen
// reader's back end sees them.
//
// Qt 6.4 has no public call that makes accessibility active in a process
// of its own: QAccessible::isActive() asks the platform plugin, which on
// the offscreen platform never is active, and QAccessible::setActive()
// only tells observers. So an update handler (QAccessible::
// installUpdateHandler, as QTestAccessibility uses it) is never called
// here. Every event still reaches the accessibility bridges, the back ends
// that Qt loads as plugins (QAccessibleBridgePlugin, a public class); this
// test program links one in that records what it gets.
#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>

#include <vector>

namespace hanoi::itest {

struct SeenEvent {
    QAccessible::Event type = QAccessible::InvalidEvent;
    QObject *object = nullptr;       // the widget the event is about; null for a part of one
    QObject *parentObject = nullptr; // for a part: the widget it is a child of
    int index = -1;                  // for a part: its index among that widget's children
    QString name;                    // as they were when the event was sent
    QString description;
    bool selected = false;
    QString message;                 // for an announcement: the sentence announced
};

// Records events while it lives.
class RecordedEvents {
public:
    RecordedEvents();
    ~RecordedEvents();
    RecordedEvents(const RecordedEvents &) = delete;
    RecordedEvents &operator=(const RecordedEvents &) = delete;

    // The events since the last take, or since recording began.
    std::vector<SeenEvent> take();
};

} // namespace hanoi::itest
