// XSETTINGS and the work area set through Xlib, on a connection of this
// file's own, synchronously: set when the call returns.
#include "ScreenMeasureX.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace realwindow {

namespace {

Display *Connection()
{
    static Display *display = XOpenDisplay(nullptr);
    return display;
}

void Append32(std::vector<unsigned char> &data, uint32_t value)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(&value);
    data.insert(data.end(), bytes, bytes + 4);
}

void AppendPadded(std::vector<unsigned char> &data, const std::string &text)
{
    data.insert(data.end(), text.begin(), text.end());
    data.resize((data.size() + 3) / 4 * 4, 0);
}

// XSETTINGS data (the layout of version 0.5), in this machine's
// byte order: one integer setting.
std::vector<unsigned char> XSettingsData(const std::string &name, int32_t value)
{
    std::vector<unsigned char> data;
    const uint32_t one = 1;
    data.push_back(*reinterpret_cast<const unsigned char *>(&one) == 1 ? 0 : 1); // LSBFirst 0, MSBFirst 1
    data.resize(4, 0);
    Append32(data, 1); // serial
    Append32(data, 1); // one setting
    data.push_back(0); // integer
    data.push_back(0);
    const uint16_t length = static_cast<uint16_t>(name.size());
    const auto *lengthBytes = reinterpret_cast<const unsigned char *>(&length);
    data.insert(data.end(), lengthBytes, lengthBytes + 2);
    AppendPadded(data, name);
    Append32(data, 0); // last change serial
    Append32(data, static_cast<uint32_t>(value));
    return data;
}

} // namespace

struct XSettingsManager::Window {
    ::Window id = 0;
};

XSettingsManager::XSettingsManager(int dpi1024)
    : window_(std::make_unique<Window>())
{
    Display *x = Connection();
    if (!x)
        return;
    const ::Window root = DefaultRootWindow(x);
    window_->id = XCreateSimpleWindow(x, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom settings = XInternAtom(x, "_XSETTINGS_SETTINGS", False);
    const std::vector<unsigned char> data = XSettingsData("Xft/DPI", dpi1024);
    XChangeProperty(x, window_->id, settings, settings, 8, PropModeReplace, data.data(), int(data.size()));
    XSetSelectionOwner(x, XInternAtom(x, "_XSETTINGS_S0", False), window_->id, CurrentTime);
    XSync(x, False);
}

XSettingsManager::~XSettingsManager()
{
    if (Display *x = Connection(); x && window_->id) {
        XDestroyWindow(x, window_->id);
        XSync(x, False);
    }
}

bool XSettingsManager::owning() const
{
    Display *x = Connection();
    return x && window_->id && XGetSelectionOwner(x, XInternAtom(x, "_XSETTINGS_S0", False)) == window_->id;
}

WorkArea::WorkArea(const QRect &area)
{
    Display *x = Connection();
    if (!x)
        return;
    const long values[] = {area.x(), area.y(), area.width(), area.height()};
    XChangeProperty(x, DefaultRootWindow(x), XInternAtom(x, "_NET_WORKAREA", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(values), 4);
    XSync(x, False);
}

WorkArea::~WorkArea()
{
    if (Display *x = Connection()) {
        XDeleteProperty(x, DefaultRootWindow(x), XInternAtom(x, "_NET_WORKAREA", False));
        XSync(x, False);
    }
}

} // namespace realwindow
