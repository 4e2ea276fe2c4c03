// The window's own title bar on a window of its own: where it puts itself
// and the content, what it shows, and what a click, a double click and its
// close button do.
#include "platform/TitleBar.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using platform::kTitleBarHeight;
using platform::TitleBar;

const QSize kClient(400, 300);

// A fixed-size window with one child covering it, as the game's window
// has, that counts the close requests it gets.
class FramedWindow : public QWidget {
public:
    FramedWindow()
        : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
        , content(new QWidget(this))
    {
        setWindowTitle(QStringLiteral("Tower of Hanoi"));
        setFixedSize(kClient);
        content->setGeometry(QRect(QPoint(0, 0), kClient));
        bar = TitleBar::add(*this, *content);
    }

    QWidget *content;
    TitleBar *bar = nullptr;
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closeRequests;
        QWidget::closeEvent(event);
    }
};

template <typename T>
T *Named(QWidget &window, const char *name)
{
    return window.findChild<T *>(QString::fromLatin1(name));
}

TEST(TitleBar, SitsAboveTheContentWhichKeepsItsSizeAndTheWindowGrowsByIt)
{
    FramedWindow window;
    ASSERT_NE(window.bar, nullptr);
    EXPECT_EQ(window.size(), kClient + QSize(0, kTitleBarHeight));
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "a window of fixed size";
    EXPECT_EQ(window.content->geometry(), QRect(QPoint(0, kTitleBarHeight), kClient));
    EXPECT_EQ(window.bar->geometry(), QRect(0, 0, kClient.width(), kTitleBarHeight));
    // Frameless: Qt draws no decoration and asks the compositor for none.
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST(TitleBar, ShowsTheWindowsTitleAndFollowsIt)
{
    FramedWindow window;
    QLabel *title = Named<QLabel>(window, "TitleBarTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Tower of Hanoi"));
    window.setWindowTitle(QStringLiteral("Another title"));
    EXPECT_EQ(title->text(), QStringLiteral("Another title"));
    EXPECT_NE(Named<QWidget>(window, "TitleBarIcon"), nullptr);
}

TEST(TitleBar, CloseButtonIsNamedForAssistiveToolsTakesNoFocusAndAsksTheWindowToClose)
{
    FramedWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QAbstractButton *close = Named<QAbstractButton>(window, "TitleBarClose");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->accessibleName(), QStringLiteral("Close"));
    EXPECT_EQ(close->focusPolicy(), Qt::NoFocus);
    // At the bar's right end.
    EXPECT_EQ(close->mapTo(&window, close->rect().topRight()), QPoint(kClient.width() - 1, 0));
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(window.closeRequests, 1);
    EXPECT_FALSE(window.isVisible());
}

TEST(TitleBar, ClickAndDoubleClickLeaveTheWindowAsItIs)
{
    FramedWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect before = window.geometry();
    const QPoint onTitle(kClient.width() / 2, kTitleBarHeight / 2);
    QTest::mouseClick(window.bar, Qt::LeftButton, {}, onTitle);
    QTest::mouseDClick(window.bar, Qt::LeftButton, {}, onTitle);
    EXPECT_EQ(window.geometry(), before);
    EXPECT_EQ(window.windowState(), Qt::WindowNoState);
    EXPECT_EQ(window.closeRequests, 0);
    EXPECT_TRUE(window.isVisible());
}

TEST(TitleBar, StandsApartFromTheLightGreyPanelBelowIt)
{
    FramedWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage bar = window.bar->grab().toImage();
    // Where the title is not: between its end and the close button.
    const QColor ground = bar.pixelColor(bar.width() * 3 / 4, bar.height() / 2);
    const QColor panel(240, 240, 240);
    const int distance = std::abs(ground.red() - panel.red()) + std::abs(ground.green() - panel.green())
        + std::abs(ground.blue() - panel.blue());
    EXPECT_GT(distance, 120) << "the bar's ground " << ground.name().toStdString();
}

} // namespace
