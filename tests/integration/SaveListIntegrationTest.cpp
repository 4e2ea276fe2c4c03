// Saving the move list to "xxx.xxx" in the current directory by a click on
// the list: the file's bytes, the cases that write nothing, a symbolic link
// in the way, and the error boxes when the file cannot be written.
#include "IntegrationSupport.h"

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

#include <cerrno>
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
        SetUpGame(*w, false, 3);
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

    const QModelIndex second = w->lb2->model()->index(1, 0);
    ASSERT_TRUE(second.isValid());
    QTest::mouseClick(w->lb2->viewport(), Qt::LeftButton, Qt::NoModifier, w->lb2->visualRect(second).center());
    EXPECT_EQ(ReadAll(filePath()), QByteArray("1\tA to C\r\nFehler: A to C\r\n3\tA to B\r\n"));
    EXPECT_EQ(w->lb2->count(), 3u) << "saving leaves the list alone";

    // A later click writes the list of that moment over the file.
    clickBoard(RodX(false, 3));
    clickBoard(RodX(false, 2));
    QCoreApplication::processEvents();
    QTest::mouseClick(w->lb2->viewport(), Qt::LeftButton, Qt::NoModifier,
                      w->lb2->visualRect(w->lb2->model()->index(0, 0)).center());
    EXPECT_EQ(ReadAll(filePath()), QByteArray("1\tA to C\r\nFehler: A to C\r\n3\tA to B\r\n4\tC to B\r\n"));
    EXPECT_EQ(otherEntries({kFileName}), QStringList()) << "left-over files";
}

TEST_F(SaveList, EmptyListWritesNoFile)
{
    SetUpGame(*w, false, 3);
    ASSERT_EQ(w->lb2->count(), 0u);
    w->lb2Click();
    EXPECT_FALSE(QFileInfo::exists(filePath()));

    // Nor does it touch a file saved before.
    WriteAll(filePath(), "earlier\r\n");
    w->lb2Click();
    EXPECT_EQ(ReadAll(filePath()), QByteArray("earlier\r\n"));
}

TEST_F(SaveList, GuardLineOfANineteenDiskSolve)
{
    w->c12->setChecked(true);
    w->UpDown2->setPosition(-1);
    SetUpGame(*w, false, 19);
    QTest::mouseClick(w->Button2, Qt::LeftButton);
    w->lb2Click();
    const QByteArray bytes = ReadAll(filePath());
    EXPECT_EQ(bytes, QByteArray("too many moves\r\n"));
    EXPECT_EQ(bytes.size(), 16);
}

TEST_F(SaveList, AllMovesOfAnEighteenDiskSolve)
{
    w->c12->setChecked(true);
    w->UpDown2->setPosition(-1);
    SetUpGame(*w, false, 18);
    QTest::mouseClick(w->Button2, Qt::LeftButton);
    ASSERT_EQ(w->lb2->count(), 262143u);
    w->lb2Click();

    const QByteArray bytes = ReadAll(filePath());
    // Line i is its number, a tab, "X to Y" and CR LF.
    qint64 expectedSize = 0;
    for (int i = 1; i <= 262143; ++i)
        expectedSize += QByteArray::number(i).size() + 1 + 6 + 2;
    EXPECT_EQ(bytes.size(), expectedSize);
    EXPECT_TRUE(bytes.startsWith("1\tA to B\r\n2\tA to C\r\n"));
    EXPECT_TRUE(bytes.endsWith("262142\tA to C\r\n262143\tB to C\r\n"));

    // Every line ends in CR LF and the lines are the legal solution.
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    const QList<QByteArray> parts = bytes.chopped(1).split('\n');
    std::vector<QString> lines;
    lines.reserve(static_cast<std::size_t>(parts.size()));
    for (const QByteArray &part : parts) {
        ASSERT_TRUE(part.endsWith('\r'));
        lines.push_back(QString::fromLatin1(part.chopped(1)));
    }
    ModelBoard model(3, 18);
    EXPECT_EQ(ReplayFault(lines, model), "");
    EXPECT_EQ(lines.size(), 262143u);
}

TEST_F(SaveList, SymbolicLinkIsReplacedAndItsTargetKept)
{
    const QString target = QDir(dir.path()).absoluteFilePath(QStringLiteral("target.txt"));
    WriteAll(target, "the link's target\r\n");
    ASSERT_TRUE(QFile::link(QStringLiteral("target.txt"), filePath()));
    makeThreeAttempts();
    w->lb2Click();

    const QFileInfo saved(filePath());
    EXPECT_FALSE(saved.isSymLink());
    EXPECT_TRUE(saved.isFile());
    EXPECT_EQ(ReadAll(filePath()), QByteArray("1\tA to C\r\nFehler: A to C\r\n3\tA to B\r\n"));
    EXPECT_EQ(ReadAll(target), QByteArray("the link's target\r\n"));
}

// The file cannot be created: the error box names the full path and the
// system's reason, and the game goes on.
struct UncreatableCase {
    std::string name;
    // Prepares the situation in the temporary directory `tmp` and returns
    // the directory to save in; empty to skip.
    std::function<QString(const QString &tmp)> prepare;
};

void PrintTo(const UncreatableCase &c, std::ostream *os) { *os << c.name; }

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

    const SeenMessageBox box = CatchMessageBox([&] { w->lb2Click(); });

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
    [](const auto &p) { return p.param.name; });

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
    const SeenMessageBox box = CatchMessageBox([&] { w->lb2Click(); });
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
