#include "AccessibilityEvents.h"

#include "platform/QtVersions.h"

#include <QAccessibleBridge>
#include <QAccessibleBridgePlugin>
#include <QtPlugin>

#include <utility>

namespace hanoi::itest {

namespace {

bool recording = false;
std::vector<SeenEvent> &Seen()
{
    static std::vector<SeenEvent> seen;
    return seen;
}

class RecordingBridge;

// Qt deletes the bridges it made only when its accessibility is cleaned up,
// which a program on the offscreen platform never asks for; what is left at
// the end of the process goes here.
RecordingBridge *liveBridge = nullptr;

class RecordingBridge : public QAccessibleBridge {
public:
    RecordingBridge() { liveBridge = this; }
    ~RecordingBridge() override
    {
        if (liveBridge == this)
            liveBridge = nullptr;
    }
    RecordingBridge(const RecordingBridge &) = delete;
    RecordingBridge &operator=(const RecordingBridge &) = delete;

    void setRootObject(QAccessibleInterface *) override {}

    void notifyAccessibilityUpdate(QAccessibleEvent *event) override
    {
        if (!recording)
            return;
        SeenEvent seen;
        seen.type = event->type();
        seen.object = event->object();
        if (QAccessibleInterface *iface = event->accessibleInterface(); iface && iface->isValid()) {
            seen.name = iface->text(QAccessible::Name);
            seen.description = iface->text(QAccessible::Description);
            seen.selected = iface->state().selected;
            if (!iface->object())
                if (QAccessibleInterface *parent = iface->parent()) {
                    seen.parentObject = parent->object();
                    seen.index = parent->indexOfChild(iface);
                }
        }
#if HANOI_QT_HAS_ANNOUNCEMENTS
        if (event->type() == QAccessible::Announcement)
            seen.message = static_cast<QAccessibleAnnouncementEvent *>(event)->message();
#endif
        Seen().push_back(std::move(seen));
    }
};

struct BridgeReaper {
    ~BridgeReaper() { delete liveBridge; }
} reaper;

} // namespace

} // namespace hanoi::itest

// The plugin that Qt's accessibility loads with the bridges it finds.
class RecordingBridgePlugin : public QAccessibleBridgePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "AccessibilityEvents.json")
public:
    QAccessibleBridge *create(const QString &) override { return new hanoi::itest::RecordingBridge; }
};

Q_IMPORT_PLUGIN(RecordingBridgePlugin)

namespace hanoi::itest {

RecordedEvents::RecordedEvents()
{
    Seen().clear();
    recording = true;
}

RecordedEvents::~RecordedEvents()
{
    recording = false;
    Seen().clear();
}

std::vector<SeenEvent> RecordedEvents::take()
{
    return std::exchange(Seen(), {});
}

} // namespace hanoi::itest

#include "AccessibilityEvents.moc"
