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

class PushButton : public QPushButton {
    Q_OBJECT
public:
    PushButton(const QString &text, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
};

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    CheckBox(const QString &text, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
};

class RadioButton : public QRadioButton {
    Q_OBJECT
public:
    RadioButton(const QString &text, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace platform
