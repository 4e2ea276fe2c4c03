// Push buttons and radio buttons that answer the keyboard as players of a
// desktop game expect: Enter presses a focused button just as the space bar
// does, and every arrow key moves the check within a group of radio buttons,
// wrapping round at either end.
#pragma once

#include <QPushButton>
#include <QRadioButton>

namespace platform {

class PushButton : public QPushButton {
    Q_OBJECT
public:
    PushButton(const QString &text, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

class RadioButton : public QRadioButton {
    Q_OBJECT
public:
    RadioButton(const QString &text, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace platform
