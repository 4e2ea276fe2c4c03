// The program as launchers start it: with a startup notification for its
// window to complete, through the dynamic loader, and with a scale factor
// that is no usable number.
#include "RealWindowTest.h"
#include "ScreenFit.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <elf.h>
#include <signal.h>

#include <cmath>
#include <cstring>
#include <string>

namespace realwindow {
namespace {

// The desktop at a DPI for one test, and at 96 again after it.
class AtDpi : public testing::Test {
protected:
    void TearDown() override { SetXResource("Xft.dpi", "96"); }
    static void SetDpi(int dpi) { ASSERT_TRUE(SetXResource("Xft.dpi", QByteArray::number(dpi)).isEmpty()); }
};

// The window at the scale the program fits it to on this screen at `dpi`,
// its first game shown.
void ExpectFittedWindow(GameWindow &game, int dpi)
{
    const QSize screen = ScreenSize();
    ASSERT_TRUE(screen.isValid());
    const double fit = FittedScale(screen, dpi / 96.0);
    EXPECT_EQ(game.geometry().size(), WindowSizeAt(fit)) << "at " << dpi << " dpi";
    EXPECT_TRUE(QRect(QPoint(0, 0), screen).contains(game.geometry()));
    EXPECT_TRUE(game.waitForPicture([fit](const QImage &p) -> testing::AssertionResult {
        const BoardView view = FindBoard(p, fit);
        if (view.origin.isNull() || view.origin.y() != 0 || std::abs(view.origin.x() - kBoardLeft * fit) > 1)
            return testing::AssertionFailure() << "no board beside the panel at scale " << fit;
        return ShowsOnlyBoardColours(p, GameModel::Start(5), view);
    }));
}

// A launcher that shows a busy cursor while a program starts sets
// DESKTOP_STARTUP_ID, and ends the cursor when the program's first window
// sends the message "remove: ID=<id>" to the root window. Qt's X11 plugin
// takes the id out of the environment when it connects; the window must
// still send it, whether or not the window had to be fitted to the screen.
class StartupNotification : public AtDpi, public testing::WithParamInterface<int> {};

TEST_P(StartupNotification, WindowCompletesTheLaunchersNotification)
{
    SetDpi(GetParam());
    StartupMessages messages;
    ASSERT_TRUE(messages.listening());
    const QString id = QStringLiteral("hanoi-test-%1_TIME0").arg(QCoreApplication::applicationPid());
    GameWindow game;
    game.setEnvironment(QStringLiteral("DESKTOP_STARTUP_ID"), id);
    ASSERT_TRUE(game.start());
    const QString remove = QStringLiteral("remove: ID=") + id;
    const QStringList received = messages.waitFor([&](const QStringList &m) { return m.contains(remove); });
    EXPECT_TRUE(received.contains(remove)) << "messages: \"" << received.join("\", \"").toStdString() << '"';
    ExpectFittedWindow(game, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Desktops, StartupNotification, testing::Values(96, 288),
                         [](const auto &p) { return std::to_string(p.param) + "dpi"; });

// The value of KEY in a startup-notification message such as
// 'new: ID=abc NAME=Tower\ of\ Hanoi', unquoted and unescaped; empty if the
// message has no such key.
QString StartupMessageValue(const QString &message, const QString &key)
{
    const int colon = message.indexOf(QLatin1Char(':'));
    QString value;
    bool found = false;
    for (int i = colon + 1; i < message.size();) {
        while (i < message.size() && message[i] == QLatin1Char(' '))
            ++i;
        const int equals = message.indexOf(QLatin1Char('='), i);
        if (equals < 0)
            break;
        const QString name = message.mid(i, equals - i);
        QString text;
        bool quoted = false;
        for (i = equals + 1; i < message.size(); ++i) {
            const QChar c = message[i];
            if (c == QLatin1Char('\\') && i + 1 < message.size())
                text += message[++i];
            else if (c == QLatin1Char('"'))
                quoted = !quoted;
            else if (c == QLatin1Char(' ') && !quoted)
                break;
            else
                text += c;
        }
        if (name == key && !found) {
            value = text;
            found = true;
        }
    }
    return value;
}

// The program launched as a desktop's menu launches it: gtk-launch follows
// the program's menu entry, as built, the way GLib-based desktops do. An
// entry with StartupNotify=true makes the launcher announce the launch
// ("new: ID=<id> ...", which starts the busy cursor) and hand the id to
// the program; the program's window must end it ("remove: ID=<id>").
TEST(StartupNotificationFromMenu, LaunchThroughTheMenuEntryEndsTheBusyCursor)
{
    const QFileInfo entry(QStringLiteral(HANOI_DESKTOP_ENTRY));
    ASSERT_TRUE(entry.isFile()) << "no menu entry at " << HANOI_DESKTOP_ENTRY;
    // The entry in a data folder of the test's own, which the launcher
    // searches first; its Exec line finds the built program through PATH.
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    ASSERT_TRUE(QDir(data.path()).mkpath(QStringLiteral("applications")));
    ASSERT_TRUE(QFile::copy(entry.filePath(), data.filePath(QStringLiteral("applications/") + entry.fileName())));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    environment.insert(QStringLiteral("PATH"), QFileInfo(ProgramPath()).absolutePath() + QLatin1Char(':')
                                                   + environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("GDK_BACKEND"), QStringLiteral("x11"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    StartupMessages messages;
    ASSERT_TRUE(messages.listening());
    QProcess launcher;
    launcher.setProgram(QStringLiteral(HANOI_GTK_LAUNCH));
    launcher.setArguments({entry.completeBaseName()});
    launcher.setProcessEnvironment(environment);
    launcher.setWorkingDirectory(data.path());
    // The program inherits the launcher's output, which must outlive it.
    const QString output = data.filePath(QStringLiteral("output.txt"));
    launcher.setStandardOutputFile(output);
    launcher.setStandardErrorFile(output, QIODevice::Append);
    launcher.start();
    ASSERT_TRUE(launcher.waitForFinished(kDeadlineMs)) << "gtk-launch did not end";
    ASSERT_EQ(launcher.exitCode(), 0) << ReadFile(output).toStdString();

    // The launcher has ended; the program it started is no child of ours.
    // Its window, found by its title on this suite's own X server, gives its
    // process, which is asked to close (and killed if it will not).
    const ShownWindow shown = WaitForShownWindow(kWindowTitle, 0, kDeadlineMs);
    auto closeProgram = [&] {
        SendCloseRequest(shown.id);
        if (shown.pid > 0 && !WaitForProcessEnd(shown.pid, 5000))
            ::kill(pid_t(shown.pid), SIGKILL);
    };
    ASSERT_NE(shown.id, 0UL) << "no window of the program showed; output: " << ReadFile(output).toStdString();
    ASSERT_GT(shown.pid, 0) << "the window names no process";
    EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/exe").arg(shown.pid)).canonicalFilePath(),
              QFileInfo(ProgramPath()).canonicalFilePath())
        << "the menu entry started another program";

    // The launcher's announcement, then the window's "remove" of the same id.
    QString id;
    auto launchEnded = [&](const QStringList &received) {
        id.clear();
        for (const QString &message : received) {
            if (message.startsWith(QStringLiteral("new:")) && id.isEmpty())
                id = StartupMessageValue(message, QStringLiteral("ID"));
            else if (!id.isEmpty() && message.startsWith(QStringLiteral("remove:"))
                     && StartupMessageValue(message, QStringLiteral("ID")) == id)
                return true;
        }
        return false;
    };
    const QStringList received = messages.waitFor(launchEnded);
    const bool removed = launchEnded(received);
    closeProgram();
    ASSERT_FALSE(id.isEmpty()) << "the launcher announced no launch (no \"new:\" message; is StartupNotify=true "
                                  "in the menu entry?); messages: \""
                               << received.join(QStringLiteral("\", \"")).toStdString() << '"';
    EXPECT_TRUE(removed) << "the program did not end the launch " << id.toStdString() << "; messages: \""
                         << received.join(QStringLiteral("\", \"")).toStdString() << '"';
}

// The dynamic loader named in a program's ELF header (its PT_INTERP entry),
// or an empty string.
QString DynamicLoaderOf(const QString &program)
{
    const QByteArray elf = ReadFile(program);
    Elf64_Ehdr header{};
    if (elf.size() < qsizetype(sizeof header))
        return {};
    std::memcpy(&header, elf.constData(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        return {};
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr entry{};
        const qsizetype at = qsizetype(header.e_phoff) + qsizetype(i) * header.e_phentsize;
        if (at + qsizetype(sizeof entry) > elf.size())
            return {};
        std::memcpy(&entry, elf.constData() + at, sizeof entry);
        if (entry.p_type == PT_INTERP && qsizetype(entry.p_offset + entry.p_filesz) <= elf.size())
            return QString::fromLocal8Bit(elf.constData() + entry.p_offset,
                                          qsizetype(qstrnlen(elf.constData() + entry.p_offset, entry.p_filesz)));
    }
    return {};
}

// Some launchers start a program as `<dynamic loader> <program>`; the
// process is then the loader's (/proc/self/exe is the loader), and the
// window must show, fitted to the screen, all the same.
using DynamicLoader = AtDpi;

TEST_F(DynamicLoader, ProgramStartedByTheLoaderShowsItsWindowFitted)
{
    SetDpi(288);
    const QString loader = DynamicLoaderOf(ProgramPath());
    ASSERT_FALSE(loader.isEmpty()) << "no dynamic loader named in " << ProgramPath().toStdString();
    GameWindow game;
    game.setLauncher(loader);
    ASSERT_TRUE(game.start());
    ExpectFittedWindow(game, 288);
    EXPECT_FALSE(game.programOutput().contains(QStringLiteral("missing program name")))
        << game.programOutput().toStdString();
}

// A QT_SCALE_FACTOR that is no finite number of at least 0.5 is ignored, with
// one line of warning that names it: the window shows at the desktop's
// scale (with some of these Qt would show no usable window at all).
class BadScaleFactor : public testing::TestWithParam<const char *> {};

TEST_P(BadScaleFactor, IsIgnoredWithAWarningAndTheWindowShowsAtTheDesktopsScale)
{
    const QString value = QString::fromLatin1(GetParam());
    GameWindow game;
    game.setEnvironment(QStringLiteral("QT_SCALE_FACTOR"), value);
    ASSERT_TRUE(game.start());
    EXPECT_EQ(game.geometry().size(), WindowSizeAt(1.0));
    EXPECT_TRUE(game.waitForPicture([](const QImage &p) { return ShowsBoard(p, GameModel::Start(5)); }));
    const QStringList lines = game.programOutput().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList warnings;
    for (const QString &line : lines)
        if (line.contains(QStringLiteral("QT_SCALE_FACTOR")))
            warnings.append(line);
    ASSERT_EQ(warnings.size(), 1) << game.programOutput().toStdString();
    EXPECT_TRUE(warnings.front().contains(QStringLiteral("QT_SCALE_FACTOR=") + value)) << warnings.front().toStdString();
}

// The last two leave the window a few pixels wide, or none.
INSTANTIATE_TEST_SUITE_P(Values, BadScaleFactor, testing::Values("inf", "nan", "0", "-2", "abc", "0.0001", "1e-300"),
                         [](const auto &p) {
                             std::string name;
                             for (const char c : std::string(p.param))
                                 name += c == '-' ? std::string("minus") : c == '.' ? std::string("point") : std::string(1, c);
                             return name;
                         });

} // namespace
} // namespace realwindow
