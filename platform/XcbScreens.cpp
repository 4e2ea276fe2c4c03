// The screens of an X display as Qt's xcb plugin describes them (Qt 6.4.2,
// 6.8.2 and 6.11.2 alike: qxcbscreen.cpp, qxcbconnection_screens.cpp,
// qxcbxsettings.cpp), asked through libxcb and its RandR extension on a
// connection of this file's own, which the caller keeps.
#include "platform/NativeScreens.h"

#include <QtEndian>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace platform {

namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> Take(Reply *reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

struct Connection {
    explicit Connection(const QByteArray &name)
        : xcb(xcb_connect(name.isEmpty() ? nullptr : name.constData(), &screenNumber))
    {
    }
    ~Connection() { xcb_disconnect(xcb); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    int screenNumber = 0; // set by xcb_connect: made before xcb
    xcb_connection_t *xcb;
};

// Asks for an atom that exists already (none otherwise: then no window
// has a property of that name, nor owns a selection of it).
xcb_intern_atom_cookie_t AskExistingAtom(xcb_connection_t *c, const QByteArray &name)
{
    return xcb_intern_atom(c, 1, static_cast<uint16_t>(name.size()), name.constData());
}

xcb_atom_t ExistingAtom(xcb_connection_t *c, xcb_intern_atom_cookie_t cookie)
{
    const auto reply = Take(xcb_intern_atom_reply(c, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Asks for a property's value of type `type` from `offset` bytes on, 32 KB
// of it at most.
xcb_get_property_cookie_t AskProperty(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                      uint32_t offset = 0)
{
    return xcb_get_property(c, 0, window, property, type, offset / 4, 8192);
}

// The whole value of a property asked for with `first` (AskProperty).
QByteArray PropertyBytes(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                         xcb_get_property_cookie_t first, uint8_t *format = nullptr)
{
    QByteArray value;
    uint32_t offset = 0;
    for (xcb_get_property_cookie_t cookie = first;; cookie = AskProperty(c, window, property, type, offset)) {
        const auto reply = Take(xcb_get_property_reply(c, cookie, nullptr));
        if (!reply || reply->type == XCB_ATOM_NONE)
            break;
        if (format)
            *format = reply->format;
        const int length = xcb_get_property_value_length(reply.get());
        value.append(static_cast<const char *>(xcb_get_property_value(reply.get())), length);
        offset += uint32_t(length);
        if (reply->bytes_after == 0 || length == 0)
            break;
    }
    return value;
}

// Xft.dpi from the X resources (RESOURCE_MANAGER, asked for with `asked`),
// as Qt reads it: a line "Xft.dpi:\t<value>", a whole number, else a
// number rounded (GNOME 3 wrote fractions); 0 where there is none.
int ResourceDpi(xcb_connection_t *c, xcb_window_t root, xcb_get_property_cookie_t asked)
{
    const QByteArray resources = PropertyBytes(c, root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, asked);
    int dpi = 0;
    for (const QByteArray &line : resources.split('\n')) {
        static constexpr char kKey[] = "Xft.dpi:\t";
        if (!line.startsWith(kKey))
            continue;
        const QByteArray text = line.mid(int(sizeof kKey) - 1);
        bool ok = false;
        int value = text.toInt(&ok);
        if (!ok)
            value = qRound(text.toDouble(&ok));
        if (ok)
            dpi = value;
    }
    return dpi;
}

// Xft/DPI from the desktop's XSETTINGS (the settings manager's window
// owns the selection _XSETTINGS_S<screen>, `selection`; its settings are
// the property `settingsAtom`), in dots per inch as Qt takes it (the
// setting is in 1024ths); none where no manager runs or it has no such
// setting.
std::optional<int> XSettingsDpi(xcb_connection_t *c, xcb_atom_t selection, xcb_atom_t settingsAtom)
{
    if (selection == XCB_ATOM_NONE || settingsAtom == XCB_ATOM_NONE)
        return std::nullopt;
    const auto owner = Take(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    if (!owner || owner->owner == XCB_WINDOW_NONE)
        return std::nullopt;
    const QByteArray data =
        PropertyBytes(c, owner->owner, settingsAtom, settingsAtom, AskProperty(c, owner->owner, settingsAtom, settingsAtom));
    // The layout of XSETTINGS data (version 0.5): a byte order, a serial,
    // the number of settings, then each setting: its type, its name, the
    // serial of its last change and its value, padded to 4 bytes.
    if (data.size() < 12 || (data[0] != XCB_IMAGE_ORDER_LSB_FIRST && data[0] != XCB_IMAGE_ORDER_MSB_FIRST))
        return std::nullopt;
    const bool little = data[0] == XCB_IMAGE_ORDER_LSB_FIRST;
    auto read32 = [&](qsizetype at) {
        return little ? qFromLittleEndian<qint32>(data.constData() + at) : qFromBigEndian<qint32>(data.constData() + at);
    };
    auto read16 = [&](qsizetype at) {
        return little ? qFromLittleEndian<quint16>(data.constData() + at) : qFromBigEndian<quint16>(data.constData() + at);
    };
    auto padded = [](qsizetype n) { return (n + 3) / 4 * 4; };
    const quint32 count = quint32(read32(8));
    qsizetype at = 12;
    std::optional<int> dpi;
    int dpiSerial = -1;
    for (quint32 i = 0; i < count; ++i) {
        if (at + 4 > data.size())
            break;
        const quint8 type = quint8(data[at]);
        const quint16 nameLength = read16(at + 2);
        const qsizetype nameAt = at + 4;
        if (nameAt + padded(nameLength) + 4 > data.size())
            break;
        const QByteArray name = data.mid(nameAt, nameLength);
        at = nameAt + padded(nameLength);
        const int serial = read32(at);
        at += 4;
        std::optional<int> value;
        if (type == 0) { // integer
            if (at + 4 > data.size())
                break;
            value = read32(at);
            at += 4;
        } else if (type == 1) { // string
            if (at + 4 > data.size())
                break;
            const qint32 length = read32(at);
            at += 4;
            if (length < 0 || at + length > data.size())
                break;
            bool ok = false;
            const int number = data.mid(at, length).toInt(&ok);
            if (ok)
                value = number;
            at += padded(length);
        } else if (type == 2) { // colour
            at += 8;
        } else {
            break;
        }
        // Qt keeps a setting's value of the latest change.
        if (name == "Xft/DPI" && serial > dpiSerial) {
            dpiSerial = serial;
            dpi = value ? std::optional<int>(*value / 1024) : std::nullopt;
        }
    }
    return dpi;
}

// Qt's name of a screen RandR does not name: the display's name without
// its screen, and the screen's number.
QString DefaultName(const QByteArray &displayName, int screenNumber)
{
    QByteArray display = displayName.isEmpty() ? qgetenv("DISPLAY") : displayName;
    const qsizetype dot = display.lastIndexOf('.');
    if (dot != -1)
        display.truncate(dot);
    return QString::fromLocal8Bit(display) + QLatin1Char('.') + QString::number(screenNumber);
}

} // namespace

std::optional<NativeDesktop> ReadXcbDesktop(const QByteArray &displayName)
{
    const auto kept = std::make_shared<const Connection>(displayName);
    const Connection &connection = *kept;
    xcb_connection_t *c = connection.xcb;
    if (xcb_connection_has_error(c))
        return std::nullopt;
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < connection.screenNumber && roots.rem; ++i)
        xcb_screen_next(&roots);
    if (!roots.rem)
        return std::nullopt;
    const xcb_screen_t &xScreen = *roots.data;
    const xcb_window_t root = xScreen.root;

    // Everything that needs no answer first is asked at once, and each
    // answer read once the questions it allows are asked too: three round
    // trips in all.
    xcb_prefetch_extension_data(c, &xcb_randr_id);
    const auto selectionCookie = AskExistingAtom(c, "_XSETTINGS_S" + QByteArray::number(connection.screenNumber));
    const auto settingsCookie = AskExistingAtom(c, "_XSETTINGS_SETTINGS");
    const auto workAreaCookie = AskExistingAtom(c, "_NET_WORKAREA");
    const auto resourcesCookie = AskProperty(c, root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING);

    // Qt takes RandR's monitors from RandR 1.5 on; before it, its outputs,
    // which this does not repeat.
    const xcb_query_extension_reply_t *randr = xcb_get_extension_data(c, &xcb_randr_id);
    if (!randr || !randr->present)
        return std::nullopt;
    const auto versionCookie = xcb_randr_query_version(c, 1, 5);
    // Asked before the version is known; where it is older than 1.5 these
    // answers are errors, which nothing reads.
    const xcb_randr_get_monitors_cookie_t monitorsCookie = xcb_randr_get_monitors(c, root, 1);
    const xcb_randr_get_output_primary_cookie_t primaryCookie = xcb_randr_get_output_primary(c, root);
    const xcb_query_pointer_cookie_t pointerCookie = xcb_query_pointer(c, root);
    const xcb_atom_t workAreaAtom = ExistingAtom(c, workAreaCookie);
    const std::optional<xcb_get_property_cookie_t> workAreaProperty =
        workAreaAtom ? std::optional(AskProperty(c, root, workAreaAtom, XCB_ATOM_CARDINAL)) : std::nullopt;
    const auto version = Take(xcb_randr_query_version_reply(c, versionCookie, nullptr));
    if (!version || version->major_version != 1 || version->minor_version < 5) {
        for (const unsigned int sequence : {monitorsCookie.sequence, primaryCookie.sequence})
            xcb_discard_reply(c, sequence);
        return std::nullopt;
    }

    // The logical resolution: Xft.dpi of the desktop's XSETTINGS, over
    // that of the X resources.
    int forcedDpi = ResourceDpi(c, root, resourcesCookie);
    if (const std::optional<int> settings =
            XSettingsDpi(c, ExistingAtom(c, selectionCookie), ExistingAtom(c, settingsCookie)))
        forcedDpi = *settings;
    const double logicalDpi = forcedDpi > 0 ? forcedDpi : 96;

    // The work area, where a window manager sets one: the first of its
    // desktops' (Qt reads the first four values).
    QRect workArea(0, 0, -1, 0);
    if (workAreaProperty) {
        uint8_t format = 0;
        const QByteArray area = PropertyBytes(c, root, workAreaAtom, XCB_ATOM_CARDINAL, *workAreaProperty, &format);
        if (format == 32 && area.size() >= 16) {
            const auto *values = reinterpret_cast<const uint32_t *>(area.constData());
            workArea = QRect(int(values[0]), int(values[1]), int(values[2]), int(values[3]));
        }
    }

    const auto primary = Take(xcb_randr_get_output_primary_reply(c, primaryCookie, nullptr));
    const auto monitors = Take(xcb_randr_get_monitors_reply(c, monitorsCookie, nullptr));
    const auto pointer = Take(xcb_query_pointer_reply(c, pointerCookie, nullptr));
    if (!monitors)
        return std::nullopt;

    const QRect rootRect(0, 0, xScreen.width_in_pixels, xScreen.height_in_pixels);
    const QSizeF rootMillimetres(xScreen.width_in_millimeters, xScreen.height_in_millimeters);
    NativeDesktop desktop;
    qsizetype primaryIndex = -1;
    std::map<xcb_atom_t, xcb_get_atom_name_cookie_t> names;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem;
         xcb_randr_monitor_info_next(&it))
        names.emplace(it.data->name, xcb_get_atom_name(c, it.data->name));
    for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem;
         xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t &monitor = *it.data;
        NativeScreen screen;
        screen.geometry = QRect(monitor.x, monitor.y, monitor.width, monitor.height);
        if (screen.geometry.isEmpty())
            screen.geometry = rootRect;
        screen.physicalSize = QSizeF(monitor.width_in_millimeters, monitor.height_in_millimeters);
        if (screen.physicalSize.isEmpty())
            screen.physicalSize = rootMillimetres;
        screen.logicalDpi = logicalDpi;
        if (const auto name = Take(xcb_get_atom_name_reply(c, names[monitor.name], nullptr));
            name && xcb_get_atom_name_name_length(name.get()) > 0)
            screen.name = QString::fromLatin1(xcb_get_atom_name_name(name.get()), xcb_get_atom_name_name_length(name.get()));
        else
            screen.name = DefaultName(displayName, connection.screenNumber);
        // Qt's primary screen: the last one RandR marks primary or that
        // shows the primary output.
        bool isPrimary = monitor.primary;
        const xcb_randr_output_t *outputs = xcb_randr_monitor_info_outputs(it.data);
        for (int o = 0; primary && o < xcb_randr_monitor_info_outputs_length(it.data); ++o)
            isPrimary = isPrimary || (primary->output != XCB_NONE && outputs[o] == primary->output);
        if (isPrimary)
            primaryIndex = desktop.screens.size();
        desktop.screens.append(screen);
    }
    if (desktop.screens.isEmpty()) {
        NativeScreen screen;
        screen.geometry = rootRect;
        screen.physicalSize = rootMillimetres;
        screen.logicalDpi = logicalDpi;
        screen.name = DefaultName(displayName, connection.screenNumber);
        desktop.screens.append(screen);
    }
    if (primaryIndex > 0)
        desktop.screens.move(primaryIndex, 0);

    // Qt takes the work area only where the X screen shows one monitor
    // (it tells nothing of each of several), unless told to rely on it.
    const bool severalMonitors = desktop.screens.size() > 1;
    const bool relyOnWorkArea = !qEnvironmentVariableIsEmpty("QT_RELY_ON_NET_WORKAREA_ATOM");
    for (NativeScreen &screen : desktop.screens)
        screen.available = (severalMonitors && !relyOnWorkArea) || workArea.width() < 0
            ? screen.geometry
            : screen.geometry & workArea;
    if (pointer)
        desktop.pointer = QPoint(pointer->root_x, pointer->root_y);
    desktop.connection = kept;
    return desktop;
}

} // namespace platform
