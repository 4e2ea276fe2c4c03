// The outputs of a Wayland display as Qt's Wayland plugin describes them
// (qwaylandscreen.cpp of Qt 6.4.2, 6.8.2 and 6.11.2), asked through
// libwayland-client and the xdg-output protocol on a connection of this
// file's own, closed before it returns.
#include "platform/NativeScreens.h"
#include "platform/QtVersions.h"

#include "xdg-output-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

namespace {

// Qt's Wayland plugin binds wl_output at no higher version than this: 4,
// whose name event names the output, where it reads that name; else 2 (Qt
// 6.4) or 3 (6.8), which send the same events.
constexpr uint32_t kQtOutputVersion = HANOI_QT_WAYLAND_OUTPUT_NAME ? 4 : 2;
// And the xdg-output manager at no higher than 3.
constexpr uint32_t kQtXdgOutputManagerVersion = 3;

struct Output {
    uint32_t id = 0; // the global's name in the registry
    uint32_t version = 0;
    wl_output *output = nullptr;
    zxdg_output_v1 *xdgOutput = nullptr;
    QPoint position;
    QSize modeSize;
    QSizeF physicalSize;
    int scale = 1;
    QRect xdgGeometry;
    QString outputName; // wl_output.name
    QString xdgName;    // zxdg_output_v1.name
    bool xdgNamed = false;
};

struct Registry {
    std::vector<std::unique_ptr<Output>> outputs;
    uint32_t xdgManagerId = 0;
    uint32_t xdgManagerVersion = 0;
};

QString Utf8(const char *text)
{
    return QString::fromUtf8(text ? text : "");
}

void OutputGeometry(void *data, wl_output *, int32_t x, int32_t y, int32_t widthMm, int32_t heightMm, int32_t,
                    const char *, const char *, int32_t)
{
    auto &o = *static_cast<Output *>(data);
    o.position = QPoint(x, y);
    o.physicalSize = QSizeF(widthMm, heightMm);
}

void OutputMode(void *data, wl_output *, uint32_t flags, int32_t width, int32_t height, int32_t)
{
    if (flags & WL_OUTPUT_MODE_CURRENT)
        static_cast<Output *>(data)->modeSize = QSize(width, height);
}

void OutputDone(void *, wl_output *) {}

void OutputScale(void *data, wl_output *, int32_t factor)
{
    static_cast<Output *>(data)->scale = factor;
}

void OutputName(void *data, wl_output *, const char *name)
{
    static_cast<Output *>(data)->outputName = Utf8(name);
}

void OutputDescription(void *, wl_output *, const char *) {}

const wl_output_listener kOutputListener = {OutputGeometry, OutputMode, OutputDone, OutputScale, OutputName,
                                            OutputDescription};

void XdgPosition(void *data, zxdg_output_v1 *, int32_t x, int32_t y)
{
    static_cast<Output *>(data)->xdgGeometry.moveTopLeft(QPoint(x, y));
}

void XdgSize(void *data, zxdg_output_v1 *, int32_t width, int32_t height)
{
    static_cast<Output *>(data)->xdgGeometry.setSize(QSize(width, height));
}

void XdgDone(void *, zxdg_output_v1 *) {}

void XdgName(void *data, zxdg_output_v1 *, const char *name)
{
    auto &o = *static_cast<Output *>(data);
    o.xdgName = Utf8(name);
    o.xdgNamed = true;
}

void XdgDescription(void *, zxdg_output_v1 *, const char *) {}

const zxdg_output_v1_listener kXdgOutputListener = {XdgPosition, XdgSize, XdgDone, XdgName, XdgDescription};

void Global(void *data, wl_registry *, uint32_t id, const char *interface, uint32_t version)
{
    auto &r = *static_cast<Registry *>(data);
    if (std::strcmp(interface, wl_output_interface.name) == 0) {
        auto output = std::make_unique<Output>();
        output->id = id;
        output->version = version;
        r.outputs.push_back(std::move(output));
    } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
        r.xdgManagerId = id;
        r.xdgManagerVersion = version;
    }
}

void GlobalRemove(void *, wl_registry *, uint32_t) {}

const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

// The platform geometry Qt gives an output: xdg-output's logical one where
// the compositor offers it (from Qt 6.8 not where it equals the mode's
// size at a scale above 1, as GNOME's did), else the mode's size divided
// by the output's scale.
QRect QtGeometry(const Output &o, bool xdgOutput)
{
    const bool bogus = HANOI_QT_DISTRUSTS_UNSCALED_XDG_OUTPUT && o.scale > 1 && o.xdgGeometry.size() == o.modeSize;
    if (xdgOutput && !bogus)
        return o.xdgGeometry;
    return QRect(o.position, o.modeSize / qreal(o.scale));
}

QString QtName(const Output &o, uint32_t xdgManagerVersion)
{
    QString name = QStringLiteral("Screen%1").arg(o.id);
    if (HANOI_QT_WAYLAND_OUTPUT_NAME && !o.outputName.isEmpty())
        return o.outputName;
    if (xdgManagerVersion >= 2 && o.xdgNamed && (!HANOI_QT_WAYLAND_OUTPUT_NAME || !o.xdgName.isEmpty()))
        name = o.xdgName;
    return name;
}

} // namespace

std::optional<NativeDesktop> ReadWaylandDesktop()
{
    // A socket handed over (WAYLAND_SOCKET) serves one connection: Qt's.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return std::nullopt;
    // Qt reads a forced resolution once; "physical" this does not repeat.
    const QByteArray forcedDpiText = qgetenv("QT_WAYLAND_FORCE_DPI");
    if (forcedDpiText == "physical")
        return std::nullopt;
    const int forcedDpi = forcedDpiText.toInt();

    const std::unique_ptr<wl_display, decltype(&wl_display_disconnect)> display(wl_display_connect(nullptr),
                                                                               &wl_display_disconnect);
    if (!display)
        return std::nullopt;
    Registry registry;
    wl_registry *globals = wl_display_get_registry(display.get());
    wl_registry_add_listener(globals, &kRegistryListener, &registry);
    if (wl_display_roundtrip(display.get()) < 0)
        return std::nullopt;
    zxdg_output_manager_v1 *manager = nullptr;
    const uint32_t managerVersion = std::min(registry.xdgManagerVersion, kQtXdgOutputManagerVersion);
    if (registry.xdgManagerId)
        manager = static_cast<zxdg_output_manager_v1 *>(
            wl_registry_bind(globals, registry.xdgManagerId, &zxdg_output_manager_v1_interface, managerVersion));
    for (const auto &o : registry.outputs) {
        o->output = static_cast<wl_output *>(
            wl_registry_bind(globals, o->id, &wl_output_interface, std::min(o->version, kQtOutputVersion)));
        wl_output_add_listener(o->output, &kOutputListener, o.get());
        if (manager) {
            o->xdgOutput = zxdg_output_manager_v1_get_xdg_output(manager, o->output);
            zxdg_output_v1_add_listener(o->xdgOutput, &kXdgOutputListener, o.get());
        }
    }
    const bool answered = wl_display_roundtrip(display.get()) >= 0;

    NativeDesktop desktop;
    for (const auto &o : registry.outputs) {
        if (answered) {
            NativeScreen screen;
            screen.name = QtName(*o, managerVersion);
            screen.geometry = QtGeometry(*o, manager != nullptr);
            screen.available = screen.geometry;
            // Qt's size of an output that gives none: as at 100 dpi.
            screen.physicalSize = o->physicalSize.isEmpty() ? QSizeF(screen.geometry.size()) / 100 * 25.4
                                                            : o->physicalSize;
            screen.devicePixelRatio = o->scale;
            screen.logicalDpi = forcedDpi ? forcedDpi : 96;
            desktop.screens.append(screen);
        }
        if (o->xdgOutput)
            zxdg_output_v1_destroy(o->xdgOutput);
        wl_output_destroy(o->output);
    }
    if (manager)
        zxdg_output_manager_v1_destroy(manager);
    wl_registry_destroy(globals);
    if (!answered)
        return std::nullopt;
    // Qt's Wayland cursor knows no position before the pointer enters a
    // window of the program: (0, 0).
    desktop.pointer = QPoint(0, 0);
    return desktop;
}

} // namespace platform
