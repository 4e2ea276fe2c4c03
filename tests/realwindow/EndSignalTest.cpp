// The program ended by a signal in the middle of a save to a slow disk, as
// a desktop's log-out (SIGTERM, SIGHUP), a terminal (SIGINT, SIGHUP) or a
// SIGKILL ends it: it finishes the save and closes its window as Ctrl+Q
// does, then ends by the signal it got. The folder then holds the new list
// whole, or after SIGKILL the old one as it was, and nothing else of the
// program's; a temporary file that an earlier crash left stays untouched.
#include "RealWindowTest.h"
#include "../support/NamedCases.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>

namespace realwindow {
namespace {

// What the folder holds before the program starts: the list an earlier
// game saved, and the temporary file of a crash of some other program (or
// of an older one of ours): nothing tells whose it is.
const QByteArray kOldList = "1\tA to C\r\n";
const QString kStrayName = QStringLiteral("xxx.xxx.q7Rk2Z");
const QByteArray kStrayBytes = "someone's half-written file";

struct EndCase : hanoi::test::NamedCase {
    int signal;
};

class EndSignals : public RealWindowTest, public testing::WithParamInterface<EndCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(handshake_.isValid());
        const QDir folder(game.workingDirectory());
        ASSERT_NO_FATAL_FAILURE(writeFile(folder.filePath(QStringLiteral("xxx.xxx")), kOldList));
        ASSERT_NO_FATAL_FAILURE(writeFile(folder.filePath(kStrayName), kStrayBytes));
        // Every flush of a file in the program's folder waits for the test
        // (HeldFsync.cpp): a disk as slow as the test wants.
        game.setEnvironment(QStringLiteral("LD_PRELOAD"), QStringLiteral(HANOI_HELD_FSYNC_LIBRARY));
        game.setEnvironment(QStringLiteral("HANOI_HELD_FSYNC_FOLDER"), handshake_.path());
        // The sanitizers' runtime wants to be loaded first; after this
        // library it works as well.
        QString sanitizer = qEnvironmentVariable("ASAN_OPTIONS");
        if (!sanitizer.isEmpty())
            sanitizer += QLatin1Char(':');
        game.setEnvironment(QStringLiteral("ASAN_OPTIONS"), sanitizer + QStringLiteral("verify_asan_link_order=0"));
        game.watchFolder(handshake_.path());
        RealWindowTest::SetUp();
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QString handshakeFile(const char *name) const { return QDir(handshake_.path()).filePath(QLatin1String(name)); }

    QStringList folderEntries() const
    {
        QStringList entries = QDir(game.workingDirectory())
                                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        entries.sort();
        return entries;
    }

    QTemporaryDir handshake_;
};

TEST_P(EndSignals, DuringASaveTheProgramEndsByTheSignalLeavingOneWholeFile)
{
    const int signal = GetParam().signal;
    constexpr int kDisks = 18; // 262,143 lines, 3.8 MB

    // The solution listed with nothing drawn; a click on the list saves it.
    ASSERT_NO_FATAL_FAILURE(tick(controls::kRect<"c12">));
    ASSERT_TRUE(game.typeInto(controls::kRect<"Edit2">, QStringLiteral("-1")));
    ASSERT_TRUE(game.typeInto(controls::kRect<"Edit1">, QString::number(kDisks)));
    ASSERT_TRUE(game.click(controls::kRect<"Button2">.center()));
    ASSERT_TRUE(game.waitForPicture(
        [](const QImage &picture) { return ShowsBoard(picture, GameModel::TowerOn(3, kDisks)); }, nullptr,
        kSolveDeadlineMs));
    ASSERT_TRUE(game.click(FirstListLine()));
    ASSERT_TRUE(game.waitUntil([&] {
        return QFile::exists(handshakeFile("held")) ? testing::AssertionSuccess()
                                                    : testing::AssertionFailure() << "the save has not reached its flush";
    }));

    // The signal while the save waits for the disk; then the disk is done.
    const qint64 pid = game.processId();
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), signal), 0) << std::strerror(errno);
    if (signal != SIGKILL) {
        QFile go(handshakeFile("go"));
        ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    }

        const ProcessEnd end = game.waitForEnd(kDeadlineMs);
    ASSERT_TRUE(end.ended) << "the program still runs after the signal; its output:\n"
                           << game.programOutput().toStdString();
    EXPECT_TRUE(end.bySignal && end.status == signal)
        << "the program " << end.describe() << "; its output:\n"
        << game.programOutput().toStdString();

    const QDir folder(game.workingDirectory());
    EXPECT_EQ(folderEntries(), (QStringList{QStringLiteral("xxx.xxx"), kStrayName}));
    EXPECT_EQ(ReadFile(folder.filePath(kStrayName)), kStrayBytes) << "the stray file was touched";
    const QByteArray saved = ReadFile(folder.filePath(QStringLiteral("xxx.xxx")));
    if (signal == SIGKILL) {
        EXPECT_EQ(saved, kOldList) << "the old list was not kept";
    } else {
        EXPECT_TRUE(saved == SavedList(ThreeRodSolutionLines(kDisks)))
            << "the file is not the solution's list, whole: " << saved.size() << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(, EndSignals,
                         testing::Values(EndCase{"Sigterm", SIGTERM}, EndCase{"Sigint", SIGINT},
                                         EndCase{"Sighup", SIGHUP}, EndCase{"Sigkill", SIGKILL}),
                         hanoi::test::CaseName);

} // namespace
} // namespace realwindow
