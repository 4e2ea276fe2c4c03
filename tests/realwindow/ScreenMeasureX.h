// What a desktop sets on the X server that the start-up's screen
// measurement reads, set by the tests themselves (Xlib stays in its file).
#pragma once

#include <QRect>

#include <memory>

namespace realwindow {

// The desktop's XSETTINGS, as a settings manager (xsettingsd, GNOME's)
// serves them: a window of the test's own owns the selection _XSETTINGS_S0
// and holds the settings, Xft/DPI at `dpi1024` (1024ths of a dot per
// inch), for as long as this lives. Owned once the constructor returns.
class XSettingsManager {
public:
    explicit XSettingsManager(int dpi1024);
    ~XSettingsManager();
    XSettingsManager(const XSettingsManager &) = delete;
    XSettingsManager &operator=(const XSettingsManager &) = delete;

    bool owning() const;

private:
    struct Window;
    std::unique_ptr<Window> window_;
};

// The work area a window manager announces on the root window
// (_NET_WORKAREA, one desktop), for as long as this lives.
class WorkArea {
public:
    explicit WorkArea(const QRect &area);
    ~WorkArea();
    WorkArea(const WorkArea &) = delete;
    WorkArea &operator=(const WorkArea &) = delete;
};

} // namespace realwindow
