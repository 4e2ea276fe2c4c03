#include "platform/UpDown.h"

#include "platform/AccessibleControls.h"
#include "platform/Messages.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace platform {

bool ParseWholeNumber(const QString &text, int minimum, int maximum, int &value)
{
    if (text.isEmpty())
        return false;
    qsizetype i = 0;
    const bool negative = text.front() == QLatin1Char('-');
    if (negative)
        ++i;
    if (i == text.size())
        return false;
    long long magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return false;
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > 1'000'000'000LL)
            return false; // far outside any range a control uses
    }
    const long long v = negative ? -magnitude : magnitude;
    if (v < minimum || v > maximum)
        return false;
    value = static_cast<int>(v);
    return true;
}

UpDown::UpDown(QWidget *parent)
    : QWidget(parent)
    , up_(new QToolButton(this))
    , down_(new QToolButton(this))
{
    for (QToolButton *button : {up_, down_}) {
        button->setArrowType(button == up_ ? Qt::UpArrow : Qt::DownArrow);
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(400);
        button->setAutoRepeatInterval(60);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(false);
    }
    up_->setObjectName(QStringLiteral("up"));
    down_->setObjectName(QStringLiteral("down"));
    connect(up_, &QToolButton::clicked, this, [this] { arrowClicked(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { arrowClicked(-1); });
    setFocusPolicy(Qt::NoFocus);
    InstallAccessibleControls();
}

void UpDown::arrowClicked(int delta)
{
    if (!Waiting()) {
        step(delta);
        return;
    }
    if (stepHeld_)
        return;
    stepHeld_ = true;
    RunWhenNotWaiting(this, [this, delta] {
        stepHeld_ = false;
        step(delta);
    });
}

void UpDown::resizeEvent(QResizeEvent *)
{
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

void UpDown::setAssociate(QLineEdit *edit)
{
    if (edit_)
        edit_->removeEventFilter(this);
    edit_ = edit;
    if (edit_) {
        edit_->installEventFilter(this);
        edit_->setText(QString::number(position_));
    }
}

void UpDown::setRange(int minimum, int maximum)
{
    min_ = minimum;
    max_ = maximum;
    position_ = std::clamp(position_, min_, max_);
}

std::int16_t UpDown::Position()
{
    position_ = shownPosition();
    return static_cast<std::int16_t>(position_);
}

int UpDown::shownPosition() const
{
    int value = 0;
    if (edit_ && ParseWholeNumber(edit_->text(), min_, max_, value))
        return value;
    return position_;
}

void UpDown::setPosition(int position)
{
    const int before = position_;
    position_ = std::clamp(position, min_, max_);
    if (edit_)
        edit_->setText(QString::number(position_));
    if (position_ != before) {
        QAccessibleValueChangeEvent changed(this, position_);
        QAccessible::updateAccessibility(&changed);
    }
}

void UpDown::step(int delta)
{
    stepTo(Position() + delta);
}

void UpDown::stepTo(int position)
{
    const int before = Position();
    const int after = std::clamp(position, min_, max_);
    // At a limit nothing happens: no event, and the edit keeps its text.
    if (after == before)
        return;
    setPosition(after);
    emit clicked();
}

bool UpDown::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            step(key->key() == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace platform
