#include "startup/SessionBus.h"

#include <QByteArray>
#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

namespace startup {

namespace {

constexpr const char *kAddressVariable = "DBUS_SESSION_BUS_ADDRESS";
constexpr const char *kRuntimeDirectoryVariable = "XDG_RUNTIME_DIR";

// libdbus's default session bus where no address is set: the socket "bus"
// in the user's runtime directory, used only when it is a socket that the
// user owns.
bool UserBusSocketExists()
{
    const QByteArray runtimeDirectory = qgetenv(kRuntimeDirectoryVariable);
    if (runtimeDirectory.isEmpty())
        return false;
    const QByteArray socket = runtimeDirectory + "/bus";
    struct stat st {};
    return ::lstat(socket.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid();
}

} // namespace

bool SessionBusIsSet()
{
    return !qEnvironmentVariableIsEmpty(kAddressVariable) || UserBusSocketExists();
}

void StartNoSessionBus()
{
    if (!SessionBusIsSet())
        qputenv(kAddressVariable, kNoSessionBusAddress);
}

} // namespace startup
