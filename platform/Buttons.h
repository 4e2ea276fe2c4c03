// Buttons that answer the keyboard as players of a desktop game expect:
// Enter presses a focused push button just as the space bar does, each
// press of either acts once however long the key is held (the space bar on
// a check box too), and every arrow key moves the check within a group of
// radio buttons, wrapping round at either end.
#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace platform {

// The keys that click a button once per press.
enum class ClickKeys {
    SpaceBar,         // the space bar (and Select), as a check box has
    SpaceBarAndEnter, // and Enter, from either keyboard, as a push button has
};

// A Qt button that its click keys click once per press, however long the
// key is held; every other key is left to Qt.
template <typename QtButton, ClickKeys keys>
class OncePerPressButton : public QtButton {
public:
    OncePerPressButton(const QString &text, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
};

extern template class OncePerPressButton<QPushButton, ClickKeys::SpaceBarAndEnter>;
extern template class OncePerPressButton<QCheckBox, ClickKeys::SpaceBar>;

// A push button that Enter and the space bar click.
class PushButton : public OncePerPressButton<QPushButton, ClickKeys::SpaceBarAndEnter> {
    Q_OBJECT
public:
    using OncePerPressButton::OncePerPressButton;
};

// A check box that the space bar clicks.
class CheckBox : public OncePerPressButton<QCheckBox, ClickKeys::SpaceBar> {
    Q_OBJECT
public:
    using OncePerPressButton::OncePerPressButton;
};

// A radio button whose arrow keys check the next or previous button of its
// group; its other keys are Qt's.
class RadioButton : public QRadioButton {
    Q_OBJECT
public:
    RadioButton(const QString &text, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace platform
