// The soak run: 1,000 resets and 200 solves of mixed sizes and modes in one
// process, through the shown window as the user drives it: numbers typed
// into the edits, clicks on the rod-count buttons, the check boxes, the
// up-down arrows, "Reset" and "Solution", and a few moves on the board.
// Prints the resident memory after a warm-up and at the end, and fails when
// it grew by 5 MB or more. Run through scripts/soak.sh.

#include "Resident.h"

#include "display/Layout.h"
#include "drawing/Images.h"
#include "platform/PaintBox.h"
#include "platform/UpDown.h"
#include "puzzle/State.h"
#include "window/Tfhano.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>

using namespace hanoi;

namespace {

constexpr int kResets = 1000;
constexpr int kSolves = 200;
constexpr double kGrowthLimitMB = 5.0;

// One solve: the settings the player makes before clicking "Solution".
struct Game {
    bool fourRods;
    int disks;
    int delay;
    bool animated;
    bool listed;
};

// The i-th solve of the mix: both rod counts, every delay factor from -1
// to 1, the list on and off, and every fifth solve animated. Animated and
// paused solves stay small, as each of their moves takes tens of
// milliseconds.
Game SolveNumber(int i)
{
    Game g;
    g.fourRods = i % 2 == 1;
    g.delay = i % 3 - 1;
    g.listed = i / 2 % 2 == 1;
    g.animated = i % 5 == 0;
    if (g.animated || g.delay > 0)
        g.disks = kMinDisks + i / 5 % 2;
    else if (g.fourRods)
        g.disks = kMinDisks + i * 7 % (kMaxDisks - kMinDisks + 1);
    else
        g.disks = kMinDisks + i % 14; // up to 16 disks, 65,535 moves
    return g;
}

class Player {
public:
    Player()
        : PB1_(*w_.gameView().PB1)
        , R1_(Control<"R1">(w_))
        , R2_(Control<"R2">(w_))
        , Edit1_(Control<"Edit1">(w_))
        , Edit2_(Control<"Edit2">(w_))
        , UpDown1_(Control<"UpDown1">(w_))
        , UpDown2_(Control<"UpDown2">(w_))
        , CB1_(Control<"CB1">(w_))
        , c12_(Control<"c12">(w_))
        , Button1_(Control<"Button1">(w_))
        , Button2_(Control<"Button2">(w_))
    {
        w_.show();
        if (!QTest::qWaitForWindowExposed(&w_))
            std::fprintf(stderr, "the window was not shown\n");
    }

    void type(QLineEdit *edit, int value)
    {
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QString::number(value));
    }

    void check(QAbstractButton *box, bool on)
    {
        if (box->isChecked() != on)
            QTest::mouseClick(box, Qt::LeftButton);
    }

    // A new game with the rod count changed when it differs.
    void chooseRods(bool fourRods) { QTest::mouseClick(fourRods ? R2_ : R1_, Qt::LeftButton); }

    // A pick and a move between the first two rods: a line in the list.
    void playAMove()
    {
        const int spacing = PB1_.width() / (R2_->isChecked() ? 5 : 4);
        for (int rod : {1, 2})
            QTest::mouseClick(&PB1_, Qt::LeftButton, Qt::NoModifier, QPoint(rod * spacing, PB1_.height() / 2));
    }

    // The i-th of the resets: by "Reset", a rod-count change, or a step of
    // either up-down, in turn.
    void reset(int i)
    {
        switch (i % 4) {
        case 0:
            QTest::mouseClick(Button1_, Qt::LeftButton);
            break;
        case 1:
            chooseRods(!R2_->isChecked());
            break;
        case 2:
            type(Edit1_, kMinDisks + i % 10);
            QTest::mouseClick(UpDown1_->upButton(), Qt::LeftButton);
            break;
        case 3:
            type(Edit2_, 0);
            QTest::mouseClick(UpDown2_->downButton(), Qt::LeftButton);
            break;
        }
        playAMove();
    }

    // Sets the game up and clicks "Solution", which returns when the solve
    // has ended. False when the tower did not reach its target rod.
    bool solve(const Game &g)
    {
        chooseRods(g.fourRods);
        type(Edit1_, g.disks);
        type(Edit2_, g.delay);
        check(CB1_, g.animated);
        check(c12_, g.listed);
        QTest::mouseClick(Button2_, Qt::LeftButton);
        QCoreApplication::processEvents(); // the list takes in its rows
        const int target = g.fourRods ? 4 : 3;
        return DiskCount == g.disks && Rods[target][0] == g.disks && Idle && !w_.solveActive();
    }

private:
    Tfhano w_;
    platform::PaintBox &PB1_;
    QRadioButton *R1_;
    QRadioButton *R2_;
    QLineEdit *Edit1_;
    QLineEdit *Edit2_;
    platform::UpDown *UpDown1_;
    platform::UpDown *UpDown2_;
    QCheckBox *CB1_;
    QCheckBox *c12_;
    QPushButton *Button1_;
    QPushButton *Button2_;
};

double MB(long bytes)
{
    return static_cast<double>(bytes) / (1 << 20);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    QElapsedTimer clock;
    clock.start();
    int failed = 0;
    long start = 0;
    long end = 0;
    {
        Player player;
        // The warm-up fills the caches of Qt and the fonts, and the list
        // reaches the largest size of the run.
        for (const Game &g : {Game{false, 16, -1, false, true}, Game{true, kMaxDisks, 0, false, true},
                              Game{false, kMinDisks, 1, true, false}, Game{true, kMinDisks, 0, true, true}})
            failed += player.solve(g) ? 0 : 1;
        for (int i = 0; i < 8; ++i)
            player.reset(i);
        start = bench::ResidentBytes("VmRSS:");
        std::printf("resident memory after the warm-up: %.1f MB\n", MB(start));
        std::fflush(stdout);

        int resets = 0;
        int solves = 0;
        for (int step = 0; resets < kResets || solves < kSolves; ++step) {
            const bool solveNow = solves < kSolves && (resets >= kResets || step % 6 == 5);
            if (solveNow) {
                if (!player.solve(SolveNumber(solves))) {
                    ++failed;
                    std::fprintf(stderr, "solve %d did not complete\n", solves);
                }
                ++solves;
            } else {
                player.reset(resets++);
            }
        }
        QCoreApplication::processEvents();
        end = bench::ResidentBytes("VmRSS:");
    }
    ReleaseImages();

    const double growth = MB(end - start);
    std::printf("resident memory after %d resets and %d solves: %.1f MB (%+.1f MB, limit %.0f MB), %.0f s\n",
                kResets, kSolves, MB(end), growth, kGrowthLimitMB, clock.elapsed() / 1000.0);
    if (failed)
        std::printf("FAILED: %d solves did not complete\n", failed);
    if (growth >= kGrowthLimitMB)
        std::printf("FAILED: the resident memory grew by %.1f MB\n", growth);
    return failed == 0 && growth < kGrowthLimitMB ? 0 : 1;
}
