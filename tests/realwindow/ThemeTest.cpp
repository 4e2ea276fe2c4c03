// The program under a dark desktop theme: GTK's Adwaita in its dark
// variant, reaching Qt through its GTK platform theme as on a GNOME desktop.
// The panel's texts stay black on the panel's grey.
#include "RealWindowTest.h"

#include "../support/Contrast.h"

namespace realwindow {
namespace {

// Texts of the side panel in window pixels: labels at their size with the
// first game's texts, and the captions right of the indicators of the radio
// buttons and check boxes.
struct PanelText {
    const char *name;
    QRect rect;
};
const PanelText kTexts[] = {
    {"L1 \"Disks\"", {16, 44, 33, 14}},
    {"L12 \"Rods\"", {16, 72, 31, 14}},
    {"L2 \"Min.Moves\"", {16, 96, 65, 14}},
    {"L7 \"31\"", {104, 96, 16, 14}},
    {"L5 \"Moves\"", {16, 118, 40, 14}},
    {"p2L5 \"0\"", {104, 118, 8, 14}},
    {"L6 \"Time\"", {16, 140, 29, 14}},
    {"Anteil \"Part in %\"", {16, 162, 58, 14}},
    {"L11, the hint", {14, 228, 159, 56}},
    {"L10 \"Delay factor\"", {16, 348, 75, 14}},
    {"R1 \"3 \"", controls::kR1.adjusted(16, 0, 0, 0)},
    {"R2 \"4 \"", controls::kR2.adjusted(16, 0, 0, 0)},
    {"CB1 \"Animated moves\"", controls::kCB1.adjusted(16, 0, 0, 0)},
    {"c12 \"Show list of moves\"", controls::kC12.adjusted(16, 0, 0, 0)},
};

TEST(DarkTheme, PanelTextsStayBlackOnTheGrey)
{
    GameWindow game;
    game.setEnvironment(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("gtk3"));
    game.setEnvironment(QStringLiteral("GTK_THEME"), QStringLiteral("Adwaita:dark"));
    ASSERT_TRUE(game.start());
    QImage picture;
    ASSERT_TRUE(game.waitForPicture([](const QImage &p) { return ShowsBoard(p, Board::Start(5)); }, &picture));

    // The theme is in force: the edits are dark.
    const hanoi::test::Ink edit = hanoi::test::InkIn(picture, controls::kEdit1.adjusted(3, 3, -3, -3));
    ASSERT_LT(QColor(edit.background).lightness(), 100) << "the dark theme did not reach the program: the edit is "
                                                        << ColourText(edit.background);

    for (const PanelText &text : kTexts) {
        SCOPED_TRACE(text.name);
        const hanoi::test::Ink ink = hanoi::test::InkIn(picture, text.rect);
        EXPECT_EQ(QColor(ink.background), kPanel) << ColourText(ink.background);
        EXPECT_LT(hanoi::test::ContrastRatio(ink.ink, kBlack.rgb()), 1.2) << "the text is " << ColourText(ink.ink);
        EXPECT_GE(ink.contrast, hanoi::test::kReadableContrast);
    }
}

} // namespace
} // namespace realwindow
