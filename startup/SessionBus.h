// The session bus the program uses, or none: where the desktop has set no
// session bus, the program starts none of its own. libdbus would otherwise
// start one the first time Qt asks for it ("autolaunch": dbus-launch and a
// dbus-daemon per display and user), and both outlive the program and keep
// a connection to the X server open. Without a bus, accessibility and the
// desktop portal stay off, silently.
#pragma once

namespace startup {

// The session bus address that no D-Bus library can connect to: a D-Bus
// address is a transport's name and a colon, and no library has a
// transport of this name, so every attempt fails at once, with no process
// started and no message.
inline constexpr const char *kNoSessionBusAddress = "disabled:";

// Whether libdbus finds a session bus without starting one: an address in
// DBUS_SESSION_BUS_ADDRESS (not empty), else its default, a socket of the
// user's at $XDG_RUNTIME_DIR/bus.
bool SessionBusIsSet();

// Call before the application object is made (Qt connects to the session
// bus from then on): where no session bus is set, sets
// DBUS_SESSION_BUS_ADDRESS to kNoSessionBusAddress. dbus-launch's manual
// says that any address set keeps libdbus from autolaunching.
void StartNoSessionBus();

} // namespace startup
