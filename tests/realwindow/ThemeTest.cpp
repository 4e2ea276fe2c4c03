// The program under a dark desktop theme: GTK's Adwaita in its dark
// variant, reaching Qt through its GTK platform theme as on a GNOME desktop.
// The window keeps the layout's light look: the panel's texts stay black on
// the panel's grey, the indicators of radio buttons and check boxes, the
// edits and the buttons are drawn light, as under a light theme. The
// desktop's own dialogs, such as the error box, follow the theme.
#include "RealWindowTest.h"

#include "../support/Contrast.h"
#include "../support/Indicators.h"

#include <QDir>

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
    {"R1 \"3 \"", controls::kRect<"R1">.adjusted(16, 0, 0, 0)},
    {"R2 \"4 \"", controls::kRect<"R2">.adjusted(16, 0, 0, 0)},
    {"CB1 \"Animated moves\"", controls::kRect<"CB1">.adjusted(16, 0, 0, 0)},
    {"c12 \"Show list of moves\"", controls::kRect<"c12">.adjusted(16, 0, 0, 0)},
};

// Pixels of the window as dark as the dark theme's backgrounds.
int DarkPixels(const QImage &picture)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += QColor(picture.pixel(x, y)).lightness() < 80 ? 1 : 0;
    return count;
}

class DarkTheme : public testing::Test {
protected:
    void SetUp() override
    {
        game.setEnvironment(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("gtk3"));
        game.setEnvironment(QStringLiteral("GTK_THEME"), QStringLiteral("Adwaita:dark"));
        ASSERT_TRUE(game.start());
        ASSERT_TRUE(game.waitForPicture([](const QImage &p) { return ShowsBoard(p, GameModel::Start(5)); }, &picture));
    }

    static testing::AssertionResult IndicatorLooksLight(const QImage &picture, const QRect &control, bool checked)
    {
        return hanoi::test::LooksLight(hanoi::test::FindIndicator(picture, control, kPanel.rgb()), checked,
                                       kPanel.rgb());
    }

    GameWindow game;
    QImage picture; // the window with its first game
};

TEST_F(DarkTheme, PanelTextsStayBlackOnTheGrey)
{
    for (const PanelText &text : kTexts) {
        SCOPED_TRACE(text.name);
        const hanoi::test::Ink ink = hanoi::test::InkIn(picture, text.rect);
        EXPECT_EQ(QColor(ink.background), kPanel) << ColourText(ink.background);
        EXPECT_LT(hanoi::test::ContrastRatio(ink.ink, kBlack.rgb()), 1.2) << "the text is " << ColourText(ink.ink);
        EXPECT_GE(ink.contrast, hanoi::test::kReadableContrast);
    }
}

// The rod-count buttons and the check boxes: the unchecked indicators are
// light inside with a darker rim, the checked ones show a dark mark, so the
// chosen rod count stands out from the other.
TEST_F(DarkTheme, IndicatorsShowTheirStatesLight)
{
    // "Animated moves" ticked, so that a checked box is seen too.
    ASSERT_TRUE(game.click(QPoint(controls::kRect<"CB1">.left() + 8, controls::kRect<"CB1">.center().y())));
    ASSERT_TRUE(game.waitForPicture(
        [](const QImage &p) { return IndicatorLooksLight(p, controls::kRect<"CB1">, true); }, &picture));

    const struct {
        const char *name;
        QRect control;
        bool checked;
    } indicators[] = {
        {"R1 \"3 \"", controls::kRect<"R1">, true},
        {"R2 \"4 \"", controls::kRect<"R2">, false},
        {"CB1 \"Animated moves\"", controls::kRect<"CB1">, true},
        {"c12 \"Show list of moves\"", controls::kRect<"c12">, false},
    };
    for (const auto &indicator : indicators) {
        SCOPED_TRACE(indicator.name);
        EXPECT_TRUE(IndicatorLooksLight(picture, indicator.control, indicator.checked));
    }
    const hanoi::test::Indicator three = hanoi::test::FindIndicator(picture, controls::kRect<"R1">, kPanel.rgb());
    const hanoi::test::Indicator four = hanoi::test::FindIndicator(picture, controls::kRect<"R2">, kPanel.rgb());
    EXPECT_GE(four.middleMean - three.middleMean, 100) << "3: " << testing::PrintToString(three)
                                                       << "; 4: " << testing::PrintToString(four);
}

// Buttons and edits: light, with dark text, as under a light theme.
TEST_F(DarkTheme, ButtonsAndEditsStayLight)
{
    const struct {
        const char *name;
        QRect rect;
    } controlsDrawnByTheStyle[] = {
        {"Button1 \"Reset\"", controls::kRect<"Button1">},
        {"Button2 \"Solution\"", controls::kRect<"Button2">},
        {"Edit1", controls::kRect<"Edit1">},
        {"Edit2", controls::kRect<"Edit2">},
    };
    for (const auto &control : controlsDrawnByTheStyle) {
        SCOPED_TRACE(control.name);
        // Inside the frame, where the text lies.
        const hanoi::test::Ink ink = hanoi::test::InkIn(picture, control.rect.adjusted(3, 3, -3, -3));
        EXPECT_GE(QColor(ink.background).lightness(), QColor(kPanel).lightness() - hanoi::test::kLightInsideMargin)
            << "the background is " << ColourText(ink.background);
        EXPECT_GE(ink.contrast, hanoi::test::kReadableContrast) << "the text is " << ColourText(ink.ink);
    }
}

// The theme is in force: the error box, a dialog of the desktop's, is dark.
// It opens when the list cannot be saved, here because a folder has the
// list file's name.
TEST_F(DarkTheme, TheDesktopsDialogsFollowIt)
{
    ASSERT_TRUE(QDir().mkdir(game.moveListFile()));
    const GameModel start = GameModel::Start(5);
    ASSERT_TRUE(game.clickRod(1));
    ASSERT_TRUE(game.clickRod(3));
    ASSERT_TRUE(game.waitForPicture([&](const QImage &p) { return ShowsBoard(p, start.moved(1, 3)); }, &picture));
    const int darkBefore = DarkPixels(picture);

    ASSERT_TRUE(game.click(FirstListLine()));
    EXPECT_TRUE(game.waitForPicture([&](const QImage &p) {
        const int dark = DarkPixels(p) - darkBefore;
        return dark >= 10'000 ? testing::AssertionSuccess()
                              : testing::AssertionFailure() << "no dark error box over the window (" << dark
                                                            << " more dark pixels)";
    })) << "the dark theme did not reach the program";

    // The box closed with Enter, so that the program can be closed.
    for (const ShownWindow &shown : ShownWindows(QString(), game.processId()))
        if (shown.id != game.windowId() && FocusWindow(shown.id).isEmpty())
            PressKeys(QStringLiteral("Return"));
}

} // namespace
} // namespace realwindow
