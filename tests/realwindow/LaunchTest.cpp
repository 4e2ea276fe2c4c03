// The program as launchers start it: with a startup notification for its
// window to complete, through the dynamic loader, and with a scale factor
// that is no usable number.
#include "RealWindowTest.h"
#include "ScreenFit.h"

#include <QCoreApplication>

#include <elf.h>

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
        return ShowsOnlyBoardColours(p, Board::Start(5), view);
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
    EXPECT_TRUE(game.waitUntil([&]() -> testing::AssertionResult {
        const QStringList received = messages.received();
        if (received.contains(remove))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "messages so far: \"" << received.join("\", \"").toStdString() << "\"";
    }));
    ExpectFittedWindow(game, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Desktops, StartupNotification, testing::Values(96, 288),
                         [](const auto &p) { return std::to_string(p.param) + "dpi"; });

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
    EXPECT_TRUE(game.waitForPicture([](const QImage &p) { return ShowsBoard(p, Board::Start(5)); }));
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
