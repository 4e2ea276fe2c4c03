// Where the desktop has set no session bus, the program says there is none
// (so libdbus starts none of its own); a bus that is set, or that waits at
// libdbus's default place ($XDG_RUNTIME_DIR/bus, a socket of the user's),
// is left for it to use.
#include "startup/SessionBus.h"
#include "../support/NamedCases.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// What the runtime directory holds where "bus" is.
enum class RuntimeBus { NoDirectory, Nothing, Socket, File };

struct BusCase : hanoi::test::NamedCase {
    std::optional<QByteArray> address; // DBUS_SESSION_BUS_ADDRESS, if set
    RuntimeBus runtime;
    QByteArray expected; // the address afterwards; empty: none set
};

// Keeps the two variables as they were around each case.
class SessionBusChoice : public ::testing::TestWithParam<BusCase> {
protected:
    void SetUp() override
    {
        for (const char *name : kVariables)
            saved_.push_back(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        ASSERT_TRUE(runtime_.isValid());
    }
    void TearDown() override
    {
        if (socket_ >= 0)
            ::close(socket_);
        for (std::size_t i = 0; i < std::size(kVariables); ++i) {
            if (saved_[i])
                qputenv(kVariables[i], *saved_[i]);
            else
                qunsetenv(kVariables[i]);
        }
    }

    void prepare(const BusCase &c)
    {
        if (c.address)
            qputenv("DBUS_SESSION_BUS_ADDRESS", *c.address);
        else
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        if (c.runtime == RuntimeBus::NoDirectory) {
            qunsetenv("XDG_RUNTIME_DIR");
            return;
        }
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
        const QByteArray bus = QFile::encodeName(QDir(runtime_.path()).filePath(QStringLiteral("bus")));
        if (c.runtime == RuntimeBus::File) {
            QFile file(QString::fromLocal8Bit(bus));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        } else if (c.runtime == RuntimeBus::Socket) {
            socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            ASSERT_LT(static_cast<std::size_t>(bus.size()), sizeof address.sun_path);
            std::memcpy(address.sun_path, bus.constData(), static_cast<std::size_t>(bus.size()));
            ASSERT_EQ(::bind(socket_, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0)
                << std::strerror(errno);
        }
    }

    static constexpr const char *kVariables[] = {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"};
    std::vector<std::optional<QByteArray>> saved_;
    QTemporaryDir runtime_;
    int socket_ = -1;
};

TEST_P(SessionBusChoice, NoBusIsStartedWhereNoneIsSet)
{
    const BusCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(prepare(c));

    startup::StartNoSessionBus();

    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), c.expected);
}

const QByteArray kNone = startup::kNoSessionBusAddress;
const QByteArray kSet = "unix:path=/run/user/1000/bus";

INSTANTIATE_TEST_SUITE_P(
    Environments, SessionBusChoice,
    ::testing::Values(BusCase{"NothingSet", std::nullopt, RuntimeBus::NoDirectory, kNone},
                      BusCase{"EmptyAddress", QByteArray(), RuntimeBus::Nothing, kNone},
                      BusCase{"RuntimeDirectoryWithoutBus", std::nullopt, RuntimeBus::Nothing, kNone},
                      // libdbus takes only a socket there.
                      BusCase{"FileNamedBusInTheRuntimeDirectory", std::nullopt, RuntimeBus::File, kNone},
                      BusCase{"SocketInTheRuntimeDirectory", std::nullopt, RuntimeBus::Socket, QByteArray()},
                      BusCase{"AddressSet", kSet, RuntimeBus::NoDirectory, kSet},
                      // An address set by the user is theirs, autolaunch too.
                      BusCase{"AutolaunchAsked", QByteArray("autolaunch:"), RuntimeBus::Nothing,
                              QByteArray("autolaunch:")}),
    hanoi::test::CaseName);

} // namespace
