// The window under the desktop's colour theme, light or dark: the panel's
// texts keep the window's own colours on its light grey, and what the style
// draws by itself (buttons, edits, up-downs, the indicators of radio
// buttons and check boxes, the selected line) looks as under a light theme.
#include "WindowEventsSupport.h"
#include "../support/NamedCases.h"

#include "../support/Contrast.h"
#include "../support/Indicators.h"
#include "platform/ListBox.h"
#include "platform/UpDown.h"

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <string>
#include <vector>

namespace hanoi::itest {
namespace {

using test::ContrastRatio;
using test::InkIn;

// The palette a dark desktop theme hands to Qt: light text on dark grey.
QPalette DarkPalette()
{
    QPalette dark;
    const QColor window(53, 53, 53);
    const QColor base(35, 35, 35);
    const QColor text(238, 238, 236);
    for (const auto &[role, colour] : std::vector<std::pair<QPalette::ColorRole, QColor>>{
             {QPalette::Window, window}, {QPalette::WindowText, text}, {QPalette::Base, base},
             {QPalette::AlternateBase, window}, {QPalette::Text, text}, {QPalette::Button, window},
             {QPalette::ButtonText, text}, {QPalette::BrightText, Qt::red}, {QPalette::Highlight, QColor(21, 83, 158)},
             {QPalette::HighlightedText, Qt::white}, {QPalette::ToolTipBase, base}, {QPalette::ToolTipText, text},
             {QPalette::PlaceholderText, QColor(145, 145, 145)}, {QPalette::Light, QColor(80, 80, 80)},
             {QPalette::Midlight, QColor(66, 66, 66)}, {QPalette::Mid, QColor(40, 40, 40)},
             {QPalette::Dark, QColor(27, 27, 27)}, {QPalette::Shadow, Qt::black}})
        dark.setColor(role, colour);
    return dark;
}

const QRgb kPanel = qRgb(240, 240, 240);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kNavy = qRgb(0, 0, 128);

class Theme : public WindowEvents, public ::testing::WithParamInterface<test::Flag> {
protected:
    void SetUp() override
    {
        saved_ = QApplication::palette();
        if (GetParam())
            QApplication::setPalette(DarkPalette());
        WindowEvents::SetUp();
        showWindow();
        // Something in every counter and a few lines in the list.
        SetUpSolve(ui, false, 3, -1, true);
        QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_EQ(ui.get<"lb2">()->count(), 7u);
        shot_ = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    void TearDown() override
    {
        WindowEvents::TearDown();
        QApplication::setPalette(saved_);
    }

    // Where a control lies in the window's picture, less `left` columns.
    QRect areaOf(const QWidget *control, int left = 0) const
    {
        return QRect(control->mapTo(w.get(), QPoint(left, 0)), control->size() - QSize(left, 0));
    }

    // The area shows text of the given colour, and nothing else, on the
    // panel's grey.
    void expectText(const QRect &area, QRgb colour, const QString &name) const
    {
        SCOPED_TRACE(name.toStdString());
        const auto ink = InkIn(shot_, area);
        EXPECT_EQ(QColor(ink.background), QColor(kPanel));
        EXPECT_LT(ContrastRatio(ink.ink, colour), 1.2) << "the text is " << QColor(ink.ink).name().toStdString();
        QRgb stray = 0;
        EXPECT_TRUE(test::OnlyTextOn(shot_, area, kPanel, colour, &stray))
            << "a pixel of " << QColor(stray).name().toStdString();
    }

    QPalette saved_;
    QImage shot_;
};

TEST_P(Theme, PanelTextsKeepTheWindowsColours)
{
    // Check boxes and radio buttons: the caption right of the indicator.
    constexpr int kIndicator = 16;
    struct Text {
        const QWidget *control;
        int left;
        QRgb colour;
    };
    const auto label = [this](const char *name) { return test::FindControl<QLabel>(*w, name); };
    const std::vector<Text> texts = {
        {label("L8"), 0, kNavy},
        {label("L1"), 0, kBlack},
        {label("L12"), 0, kBlack},
        {label("L2"), 0, kBlack},
        {ui.get<"L7">(), 0, kBlack},
        {label("L5"), 0, kBlack},
        {ui.get<"p2L5">(), 0, kBlack},
        {label("L6"), 0, kBlack},
        {ui.get<"L4">(), 0, kBlack},
        {label("Anteil"), 0, kBlack},
        {ui.get<"L9">(), 0, kBlack},
        {label("L11"), 0, kBlack},
        {label("L10"), 0, kBlack},
        {label("L3"), 0, kNavy},
        {ui.get<"R1">(), kIndicator, kBlack},
        {ui.get<"R2">(), kIndicator, kBlack},
        {ui.get<"CB1">(), kIndicator, kBlack},
        {ui.get<"c12">(), kIndicator, kBlack},
    };
    for (const Text &t : texts)
        ASSERT_NE(t.control, nullptr);
    for (const Text &t : texts)
        expectText(areaOf(t.control, t.left), t.colour, t.control->objectName());

    // The lines of the list, none of them selected.
    const QRect lines(
        areaOf(ui.get<"lb2">()).topLeft(), QSize(ui.get<"lb2">()->width() - 20, 7 * platform::ListBox::kItemHeight));
    expectText(lines, kBlack, QStringLiteral("lb2"));
}

// The style's own pairs of colours, from Qt's light palette: readable, but
// not all as strong as the texts on the panel (the selected line is white
// on a middle blue).
constexpr double kStyleContrast = 3.0;

TEST_P(Theme, WhatTheStyleDrawsStaysReadable)
{
    for (const QWidget *control :
        std::vector<const QWidget *>{ui.get<"Button1">(), ui.get<"Button2">(), ui.get<"Edit1">(), ui.get<"Edit2">()}) {
        SCOPED_TRACE(control->objectName().toStdString());
        // Inside the frame, where the text lies.
        EXPECT_GE(InkIn(shot_, areaOf(control).adjusted(3, 3, -3, -3)).contrast, kStyleContrast);
    }

    // The selected line. It is chosen without the mouse or a key, either of
    // which would save the list to the working directory as well.
    ui.get<"lb2">()->setCurrentIndex(ui.get<"lb2">()->model()->index(0, 0));
    const QImage shot = w->grab().toImage();
    const QRect first(
        areaOf(ui.get<"lb2">()).topLeft(), QSize(ui.get<"lb2">()->width() - 20, platform::ListBox::kItemHeight));
    EXPECT_GE(InkIn(shot, first).contrast, kStyleContrast);
}

// The unchecked indicators are light inside with a darker rim, the checked
// ones show a dark mark: the chosen rod count stands out from the other.
TEST_P(Theme, IndicatorsShowTheirStatesLightOnThePanel)
{
    ASSERT_TRUE(ui.get<"R1">()->isChecked());
    ASSERT_FALSE(ui.get<"R2">()->isChecked());
    ASSERT_FALSE(ui.get<"CB1">()->isChecked());
    ASSERT_TRUE(ui.get<"c12">()->isChecked());
    for (const QAbstractButton *button :
        std::vector<const QAbstractButton *>{ui.get<"R1">(), ui.get<"R2">(), ui.get<"CB1">(), ui.get<"c12">()}) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_TRUE(test::LooksLight(test::FindIndicator(shot_, areaOf(button), kPanel), button->isChecked(), kPanel));
    }
    const test::Indicator three = test::FindIndicator(shot_, areaOf(ui.get<"R1">()), kPanel);
    const test::Indicator four = test::FindIndicator(shot_, areaOf(ui.get<"R2">()), kPanel);
    EXPECT_GE(four.middleMean - three.middleMean, 100) << "3: " << testing::PrintToString(three)
                                                       << "; 4: " << testing::PrintToString(four);
}

INSTANTIATE_TEST_SUITE_P(Desktop, Theme, ::testing::Values(test::Flag{"Light", false}, test::Flag{"Dark", true}),
                         test::CaseName);

// What the style draws is the same, pixel for pixel, under a dark desktop
// palette as under Qt's own light one: no colour of the desktop's reaches
// the window.
class ThemeLook : public WindowEvents {
protected:
    void TearDown() override
    {
        WindowEvents::TearDown();
        QApplication::setPalette(saved_);
    }

    // A fresh window under `palette`, with a listed three-disk solve and
    // its first line selected.
    QImage pictureUnder(const QPalette &palette)
    {
        QApplication::setPalette(palette);
        newWindow();
        showWindow();
        SetUpSolve(ui, false, 3, -1, true);
        QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);
        QCoreApplication::processEvents();
        ui.get<"lb2">()->setCurrentIndex(ui.get<"lb2">()->model()->index(0, 0));
        return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    QPalette saved_ = QApplication::palette();
};

TEST_F(ThemeLook, TheStyleDrawsTheSameUnderADarkPalette)
{
    const QImage light = pictureUnder(saved_);
    const QImage dark = pictureUnder(DarkPalette());
    for (const QWidget *control : std::vector<const QWidget *>{ui.get<"R1">(), ui.get<"R2">(), ui.get<"CB1">(),
             ui.get<"c12">(), ui.get<"Button1">(), ui.get<"Button2">(), ui.get<"Edit1">(), ui.get<"Edit2">(),
             ui.get<"UpDown1">(), ui.get<"UpDown2">(), ui.get<"lb2">()}) {
        SCOPED_TRACE(control->objectName().toStdString());
        const QRect area(control->mapTo(w.get(), QPoint(0, 0)), control->size());
        EXPECT_EQ(ComparePixels(dark.copy(area), light.copy(area)).first, "");
    }
}

} // namespace
} // namespace hanoi::itest
