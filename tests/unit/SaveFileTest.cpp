// Replacing a file in the working directory as an ordinary user: a file or
// directory the user may not write is left alone with "permission denied",
// and a file that is replaced keeps its mode, and its owner and group where
// the user may set them. The saves run in a child process that gives up
// root's rights first, so that these cases are real when the tests run as
// root.
#include "platform/SaveFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::SaveResult;

// Who the child becomes when the tests run as root: the unprivileged
// "nobody" of Debian.
constexpr uid_t kOrdinaryUser = 65534;
constexpr gid_t kOrdinaryGroup = 65534;

bool RunningAsRoot()
{
    return ::geteuid() == 0;
}

uid_t ChildUser()
{
    return RunningAsRoot() ? kOrdinaryUser : ::geteuid();
}

gid_t ChildGroup()
{
    return RunningAsRoot() ? kOrdinaryGroup : ::getegid();
}

struct ChildSave {
    bool ran = false;
    SaveResult::Status status = SaveResult::Status::Saved;
    std::string error;
};

// Saves `bytes` as "xxx.xxx" in `directory` from a child process running
// as the ordinary user.
ChildSave SaveAsOrdinaryUser(const QString &directory, const QByteArray &bytes)
{
    const QByteArray where = QFile::encodeName(directory);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid < 0)
        return {};
    if (pid == 0) {
        ::close(pipeFds[0]);
        if (RunningAsRoot()
            && (::setgroups(0, nullptr) != 0 || ::setgid(kOrdinaryGroup) != 0 || ::setuid(kOrdinaryUser) != 0))
            ::_exit(2);
        if (::chdir(where.constData()) != 0)
            ::_exit(3);
        const SaveResult result = platform::ReplaceFileInWorkingDirectory(
            "xxx.xxx", std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        const std::string report = std::to_string(static_cast<int>(result.status)) + '\n' + result.systemError.toStdString();
        const ssize_t written = ::write(pipeFds[1], report.data(), report.size());
        ::_exit(written == static_cast<ssize_t>(report.size()) ? 0 : 4);
    }
    ::close(pipeFds[1]);
    std::string report;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ChildSave save;
    const std::size_t newline = report.find('\n');
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || newline == std::string::npos)
        return save;
    save.ran = true;
    save.status = static_cast<SaveResult::Status>(std::stoi(report.substr(0, newline)));
    save.error = report.substr(newline + 1);
    return save;
}

class SaveAsUser : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        // The ordinary user may enter the scratch folder and owns `dir`.
        ASSERT_EQ(::chmod(QFile::encodeName(scratch.path()).constData(), 0755), 0);
        dir = QDir(scratch.path()).absoluteFilePath(QStringLiteral("user"));
        makeDirectory(dir, 0755);
        giveToChild(dir);
    }

    static QByteArray path(const QString &name) { return QFile::encodeName(name); }
    QString file() const { return QDir(dir).absoluteFilePath(QStringLiteral("xxx.xxx")); }

    static void makeDirectory(const QString &name, mode_t mode)
    {
        ASSERT_EQ(::mkdir(path(name).constData(), mode), 0) << std::strerror(errno);
    }
    static void giveToChild(const QString &name)
    {
        if (RunningAsRoot()) {
            ASSERT_EQ(::chown(path(name).constData(), ChildUser(), ChildGroup()), 0) << std::strerror(errno);
        }
    }
    static void writeFile(const QString &name, const QByteArray &bytes, mode_t mode)
    {
        QFile out(name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(bytes), bytes.size());
        out.close();
        ASSERT_EQ(::chmod(path(name).constData(), mode), 0);
    }
    static QByteArray readFile(const QString &name)
    {
        QFile in(name);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<cannot read>");
    }
    static struct stat statOf(const QString &name)
    {
        struct stat st {};
        EXPECT_EQ(::stat(path(name).constData(), &st), 0) << std::strerror(errno);
        return st;
    }
    QStringList entries() const { return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }

    QTemporaryDir scratch;
    QString dir;
};

const std::string kPermissionDenied = std::strerror(EACCES);

TEST_F(SaveAsUser, ReadOnlyFileIsLeftAloneWithPermissionDenied)
{
    writeFile(file(), "kept\r\n", 0444);
    giveToChild(file());

    const ChildSave save = SaveAsOrdinaryUser(dir, "1\tA to C\r\n");

    ASSERT_TRUE(save.ran);
    EXPECT_EQ(save.status, SaveResult::Status::CannotCreate);
    EXPECT_EQ(save.error, kPermissionDenied);
    EXPECT_EQ(readFile(file()), QByteArray("kept\r\n"));
    EXPECT_EQ(statOf(file()).st_mode & 07777, 0444u);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("xxx.xxx")}) << "left-over files";
}

TEST_F(SaveAsUser, PrivateFileStaysPrivate)
{
    writeFile(file(), "earlier\r\n", 0600);
    giveToChild(file());

    const ChildSave save = SaveAsOrdinaryUser(dir, "1\tA to C\r\n");

    ASSERT_TRUE(save.ran);
    EXPECT_EQ(save.status, SaveResult::Status::Saved) << save.error;
    EXPECT_EQ(readFile(file()), QByteArray("1\tA to C\r\n"));
    EXPECT_EQ(statOf(file()).st_mode & 07777, 0600u);
    EXPECT_EQ(statOf(file()).st_uid, ChildUser());
}

// A save leaves the file and nothing else; a file named as a temporary one
// of an earlier save (a crash's, maybe another program's) is not its to
// touch.
TEST_F(SaveAsUser, LeavesOnlyTheFileAndAnEarlierStrayAsItWas)
{
    writeFile(file(), "earlier\r\n", 0644);
    giveToChild(file());
    const QString stray = QDir(dir).absoluteFilePath(QStringLiteral("xxx.xxx.Ab3dE9"));
    writeFile(stray, "half a list", 0600);
    giveToChild(stray);

    const ChildSave save = SaveAsOrdinaryUser(dir, "1\tA to C\r\n");

    ASSERT_TRUE(save.ran);
    EXPECT_EQ(save.status, SaveResult::Status::Saved) << save.error;
    EXPECT_EQ(readFile(file()), QByteArray("1\tA to C\r\n"));
    QStringList found = entries();
    found.sort();
    EXPECT_EQ(found, (QStringList{QStringLiteral("xxx.xxx"), QStringLiteral("xxx.xxx.Ab3dE9")}));
    EXPECT_EQ(readFile(stray), QByteArray("half a list"));
}

TEST_F(SaveAsUser, DirectoryTheUserMayNotWriteTakesNoFile)
{
    const QString locked = QDir(scratch.path()).absoluteFilePath(QStringLiteral("locked"));
    makeDirectory(locked, 0755);
    if (!RunningAsRoot()) {
        ASSERT_EQ(::chmod(path(locked).constData(), 0555), 0);
    }

    const ChildSave save = SaveAsOrdinaryUser(locked, "1\tA to C\r\n");

    ASSERT_TRUE(save.ran);
    EXPECT_EQ(save.status, SaveResult::Status::CannotCreate);
    EXPECT_EQ(save.error, kPermissionDenied);
    EXPECT_EQ(QDir(locked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    ::chmod(path(locked).constData(), 0755);
}

// Root may give the new file the old one's owner and group: a file of
// another user stays theirs, with its mode.
TEST_F(SaveAsUser, RootKeepsTheOwnerGroupAndModeOfAnotherUsersFile)
{
    if (!RunningAsRoot())
        GTEST_SKIP() << "only root may give a file to another user";
    writeFile(file(), "earlier\r\n", 0640);
    giveToChild(file());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir));

    const SaveResult result = platform::ReplaceFileInWorkingDirectory("xxx.xxx", "1\tA to C\r\n");

    ASSERT_TRUE(QDir::setCurrent(before));
    EXPECT_TRUE(result.ok()) << result.systemError.toStdString();
    const struct stat st = statOf(file());
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_uid, kOrdinaryUser);
    EXPECT_EQ(st.st_gid, kOrdinaryGroup);
    EXPECT_EQ(readFile(file()), QByteArray("1\tA to C\r\n"));
}

} // namespace
