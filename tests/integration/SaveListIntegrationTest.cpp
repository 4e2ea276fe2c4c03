// Saving the move list to "xxx.xxx" in the current directory by a click on
// the list: the file's bytes, the cases that write nothing, a symbolic link
// in the way, and the error boxes when the file cannot be written.
#include "IntegrationSupport.h"
#include "../support/NamedCases.h"

#include "platform/ListBox.h"
#include "platform/UpDown.h"
#include "puzzle/State.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QDateTime>
#include <QHelpEvent>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace hanoi::itest {
namespace {

using test::WindowTest;

const QString kFileName = QStringLiteral("xxx.xxx");

// The list after the attempts A to C, A to C and A to B of a three-disk
// game (makeThreeAttempts): a move, an illegal attempt, a move.
std::vector<QString> ThreeAttemptLines()
{
    return {MoveText(1, 'A', 'C'), IllegalAttemptText('A', 'C'), MoveText(3, 'A', 'B')};
}
// That list with one more line.
std::vector<QString> ThreeAttemptLinesAnd(const QString &line)
{
    std::vector<QString> lines = ThreeAttemptLines();
    lines.push_back(line);
    return lines;
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<cannot read>");
    return file.readAll();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The operating system's description of the error that creating `path`
// for reading and writing, replacing a file of that name, gives; an empty
// string when it can be created.
QString CreateError(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(name.constData());
        return {};
    }
    return QString::fromLocal8Bit(std::strerror(errno));
}

class SaveList : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(dir.entered());
    }

    QString filePath() const { return QDir(dir.path()).absoluteFilePath(kFileName); }

    // Three attempts on three rods: a move, an illegal attempt, a move.
    void makeThreeAttempts()
    {
        SetUpGame(ui, false, 3);
        for (char rod : std::string("ACACAB"))
            clickBoard(RodX(false, rod - 'A' + 1));
    }

    // Names in the directory besides the ones given.
    QStringList otherEntries(const QStringList &expected) const
    {
        QStringList names = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &name : expected)
            names.removeAll(name);
        return names;
    }

    WorkingDirectory dir;
};

TEST_F(SaveList, ClickOnALineWritesEveryLineWithCrLf)
{
    makeThreeAttempts();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QCoreApplication::processEvents(); // the list shows its new rows

    ClickListLine(ui.get<"lb2">(), 1);
    EXPECT_EQ(ReadAll(filePath()), SavedList(ThreeAttemptLines()));
    EXPECT_EQ(ui.get<"lb2">()->count(), 3u) << "saving leaves the list alone";

    // A later click writes the list of that moment over the file.
    clickBoard(RodX(false, 3));
    clickBoard(RodX(false, 2));
    QCoreApplication::processEvents();
    ClickListLine(ui.get<"lb2">(), 0);
    EXPECT_EQ(ReadAll(filePath()), SavedList(ThreeAttemptLinesAnd(MoveText(4, 'C', 'B'))));
    EXPECT_EQ(otherEntries({kFileName}), QStringList()) << "left-over files";
}

TEST_F(SaveList, EmptyListWritesNoFile)
{
    SetUpGame(ui, false, 3);
    ASSERT_EQ(ui.get<"lb2">()->count(), 0u);
    ClickListLine(ui.get<"lb2">());
    EXPECT_FALSE(QFileInfo::exists(filePath()));

    // Nor does it touch a file saved before.
    WriteAll(filePath(), "earlier\r\n");
    ClickListLine(ui.get<"lb2">());
    EXPECT_EQ(ReadAll(filePath()), QByteArray("earlier\r\n"));
}

TEST_F(SaveList, GuardLineOfANineteenDiskSolve)
{
    SetUpSolve(ui, false, 19, -1, true);
    QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);
    ClickListLine(ui.get<"lb2">());
    const QByteArray bytes = ReadAll(filePath());
    EXPECT_EQ(bytes, QByteArray("too many moves\r\n"));
    EXPECT_EQ(bytes.size(), 16);
}

TEST_F(SaveList, AllMovesOfAnEighteenDiskSolve)
{
    SetUpSolve(ui, false, 18, -1, true);
    QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);
    ASSERT_EQ(ui.get<"lb2">()->count(), 262143u);
    ClickListLine(ui.get<"lb2">());

    // Line i is its number, a tab, "X to Y" and CR LF: the whole solution.
    const QByteArray expected = SavedList(ThreeRodSolutionLines(18));
    const QByteArray bytes = ReadAll(filePath());
    EXPECT_EQ(bytes.size(), expected.size());
    const auto [saved, solution] = std::mismatch(bytes.begin(), bytes.end(), expected.begin(), expected.end());
    EXPECT_TRUE(saved == bytes.end() && solution == expected.end())
        << "the file differs from the solution at byte " << saved - bytes.begin() << ": "
        << bytes.mid(saved - bytes.begin(), 20).toStdString();
}

TEST_F(SaveList, SymbolicLinkIsReplacedAndItsTargetKept)
{
    const QString target = QDir(dir.path()).absoluteFilePath(QStringLiteral("target.txt"));
    WriteAll(target, "the link's target\r\n");
    ASSERT_TRUE(QFile::link(QStringLiteral("target.txt"), filePath()));
    makeThreeAttempts();
    ClickListLine(ui.get<"lb2">());

    const QFileInfo saved(filePath());
    EXPECT_FALSE(saved.isSymLink());
    EXPECT_TRUE(saved.isFile());
    EXPECT_EQ(ReadAll(filePath()), SavedList(ThreeAttemptLines()));
    EXPECT_EQ(ReadAll(target), QByteArray("the link's target\r\n"));
}

// The file cannot be created: the error box names the full path and the
// system's reason, and the game goes on.
struct UncreatableCase : test::NamedCase {
    // Prepares the situation in the temporary directory `tmp` and returns
    // the directory to save in; empty to skip.
    std::function<QString(const QString &tmp)> prepare;
};

class UncreatableFile : public SaveList, public ::testing::WithParamInterface<UncreatableCase> {};

TEST_P(UncreatableFile, ShowsTheErrorBoxAndChangesNothing)
{
    const QString saveDir = GetParam().prepare(dir.path());
    if (saveDir.isEmpty())
        GTEST_SKIP() << "not possible for this user";
    makeThreeAttempts();
    ASSERT_TRUE(QDir::setCurrent(saveDir));
    const QString path = QDir(saveDir).absoluteFilePath(kFileName);
    const QString reason = CreateError(path);
    if (reason.isEmpty())
        GTEST_SKIP() << "this system lets the file be created in " << saveDir.toStdString();

    const SeenMessageBox box = CatchMessageBox([&] { ClickListLine(ui.get<"lb2">()); });

    ASSERT_TRUE(box.seen) << "no error box";
    EXPECT_EQ(box.text.toStdString(),
              (QStringLiteral("Datei \"") + path + QStringLiteral("\" kann nicht erstellt werden. ") + reason
               + QLatin1Char('.'))
                  .toStdString());
    EXPECT_EQ(box.title, QStringLiteral("Tower of Hanoi"));
    EXPECT_TRUE(box.criticalIcon);
    EXPECT_EQ(listLines().size(), 3u);
    EXPECT_EQ(MoveCount, 3);
    // Nothing was left behind in a directory that could take files.
    if (saveDir.startsWith(dir.path())) {
        EXPECT_EQ(QDir(saveDir).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    // The game goes on.
    clickBoard(RodX(false, 3));
    clickBoard(RodX(false, 2));
    EXPECT_EQ(listLines().back(), MoveText(4, 'C', 'B'));
}

INSTANTIATE_TEST_SUITE_P(
    SaveList, UncreatableFile,
    ::testing::Values(
        // Not even root may create files in sysfs.
        UncreatableCase{"SystemDirectory", [](const QString &) { return QStringLiteral("/sys"); }},
        UncreatableCase{"NameTakenByADirectory",
                        [](const QString &tmp) {
                            QDir(tmp).mkdir(QStringLiteral("xxx.xxx"));
                            return tmp;
                        }},
        UncreatableCase{"ReadOnlyDirectory", [](const QString &tmp) {
                            if (::geteuid() == 0)
                                return QString(); // root writes anyway
                            const QString sub = QDir(tmp).absoluteFilePath(QStringLiteral("readonly"));
                            QDir(tmp).mkdir(QStringLiteral("readonly"));
                            QFile::setPermissions(sub, QFile::ReadOwner | QFile::ExeOwner);
                            return sub;
                        }}),
    test::CaseName);

// The working directory is reached through the process itself, never
// through its path spelt out again: a removed directory takes no file (and
// nothing goes elsewhere), a path too long to spell or not valid in the
// locale's encoding still works.
class WorkingDirectoryOddities : public SaveList {
protected:
    void TearDown() override
    {
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        SaveList::TearDown();
    }
    // Enters the directory `name` below the working directory, making it.
    static void enter(const QByteArray &name)
    {
        ASSERT_EQ(::mkdir(name.constData(), 0755), 0) << std::strerror(errno);
        ASSERT_EQ(::chdir(name.constData()), 0) << std::strerror(errno);
    }
    // The file "xxx.xxx" in the working directory, read without its path.
    static QByteArray savedHere()
    {
        QFile file;
        const int fd = ::open("xxx.xxx", O_RDONLY | O_CLOEXEC);
        if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return QByteArray("<no file>");
        return file.readAll();
    }
};

TEST_F(WorkingDirectoryOddities, RemovedDirectoryShowsTheErrorAndWritesNothingElsewhere)
{
    makeThreeAttempts();
    const QString removed = QDir(dir.path()).absoluteFilePath(QStringLiteral("gone"));
    enter("gone");
    ASSERT_EQ(::rmdir(QFile::encodeName(removed).constData()), 0);
    const QFileInfo atRoot(QStringLiteral("/xxx.xxx"));
    const bool rootHadOne = atRoot.exists();
    const QDateTime rootModified = atRoot.lastModified();

    const SeenMessageBox box = CatchMessageBox([&] { ClickListLine(ui.get<"lb2">()); });

    ASSERT_TRUE(box.seen) << "no error box";
    EXPECT_EQ(box.text, QStringLiteral("Datei \"%1/xxx.xxx\" kann nicht erstellt werden. %2.")
                            .arg(removed, QString::fromLocal8Bit(std::strerror(ENOENT))));
    QFileInfo after(QStringLiteral("/xxx.xxx"));
    EXPECT_EQ(after.exists(), rootHadOne) << "written at the file system's root";
    if (rootHadOne) {
        EXPECT_EQ(after.lastModified(), rootModified);
    }
    EXPECT_EQ(otherEntries({}), QStringList()) << "written beside the removed directory";
}

TEST_F(WorkingDirectoryOddities, PathLongerThanTheSystemSpellsIsSavedInto)
{
    makeThreeAttempts();
    const QByteArray level(200, 'd');
    int depth = 0;
    for (; depth * (level.size() + 1) <= 2 * PATH_MAX; ++depth)
        enter(level);
    EXPECT_TRUE(QDir::currentPath().isEmpty()) << "the path was short enough to spell";

    ClickListLine(ui.get<"lb2">());
    EXPECT_EQ(savedHere(), SavedList(ThreeAttemptLines()));

    // Nothing outside can remove a tree this deep by its paths: climb out.
    ::unlink("xxx.xxx");
    for (; depth > 0; --depth) {
        ASSERT_EQ(::chdir(".."), 0);
        ASSERT_EQ(::rmdir(level.constData()), 0) << std::strerror(errno);
    }
}

TEST_F(WorkingDirectoryOddities, NameThatIsNotValidTextIsSavedInto)
{
    makeThreeAttempts();
    enter("bad\xff");
    ClickListLine(ui.get<"lb2">());
    EXPECT_EQ(savedHere(), SavedList(ThreeAttemptLines()));
    EXPECT_EQ(otherEntries({QString::fromLocal8Bit("bad\xff")}), QStringList()) << "written into a sibling";

    // Qt cannot name the directory to remove it: do it here.
    ::unlink("xxx.xxx");
    ASSERT_EQ(::chdir(".."), 0);
    EXPECT_EQ(::rmdir("bad\xff"), 0) << std::strerror(errno);
}

// The list's tooltip names the file a click writes, worked out when it
// shows, so it follows the working directory.
TEST_F(SaveList, TooltipNamesTheFileAClickWouldWrite)
{
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    auto tooltipShown = [&] {
        QWidget *viewport = ui.get<"lb2">()->viewport();
        const QPoint at = viewport->rect().center();
        QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport, &help);
        return QToolTip::text();
    };
    EXPECT_EQ(tooltipShown(), QStringLiteral("A click saves the list of moves to %1").arg(filePath()));

    QDir(dir.path()).mkdir(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir::setCurrent(QDir(dir.path()).absoluteFilePath(QStringLiteral("elsewhere"))));
    EXPECT_EQ(tooltipShown(),
              QStringLiteral("A click saves the list of moves to %1/elsewhere/xxx.xxx").arg(dir.path()));
    QToolTip::hideText();
}

// The file system takes fewer bytes than the text holds: the error box says
// so and the file saved before is left as it was.
TEST_F(SaveList, ShortWriteShowsStreamErrorAndKeepsTheEarlierFile)
{
    makeThreeAttempts();
    WriteAll(filePath(), "saved earlier\r\n");

    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 10; // bytes; the list needs 36
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const SeenMessageBox box = CatchMessageBox([&] { ClickListLine(ui.get<"lb2">()); });
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);

    ASSERT_TRUE(box.seen) << "no error box";
    EXPECT_EQ(box.text, QStringLiteral("Stream-Schreibfehler."));
    EXPECT_EQ(box.title, QStringLiteral("Tower of Hanoi"));
    EXPECT_TRUE(box.criticalIcon);
    EXPECT_EQ(ReadAll(filePath()), QByteArray("saved earlier\r\n"));
    EXPECT_EQ(otherEntries({kFileName}), QStringList()) << "left-over files";
    EXPECT_EQ(listLines().size(), 3u);
}

} // namespace
} // namespace hanoi::itest
