// An up-down control coupled to a line edit. Its position is re-read from
// the edit's text whenever it is asked for: a whole decimal number within
// the range becomes the position, any other text leaves the last position in
// force (and stays in the edit until the next step writes the position back).
#pragma once

#include <QWidget>

#include <cstdint>

class QLineEdit;
class QToolButton;

namespace platform {

class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget *parent = nullptr);

    void setAssociate(QLineEdit *edit);
    QLineEdit *associate() const { return edit_; }
    void setRange(int minimum, int maximum);
    int minimum() const { return min_; }
    int maximum() const { return max_; }

    // Reads the edit's text again, then returns the position.
    std::int16_t Position();
    // The position Position() would return, without reading it: what a
    // screen reader is told, which changes nothing.
    int shownPosition() const;
    // Sets the position and writes it into the edit.
    void setPosition(int position);

    // One step as an arrow button or arrow key makes it; at a limit it does
    // nothing at all, otherwise it writes the new position and emits clicked.
    void step(int delta);
    // The step to `position` (kept within the range) that a value set by an
    // assistive tool makes: as step(position - Position()).
    void stepTo(int position);

    QToolButton *upButton() const { return up_; }
    QToolButton *downButton() const { return down_; }

signals:
    // A step changed the position; the edit already shows it.
    void clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // An arrow's click: a step, which during a wait (the arrow's
    // auto-repeat timer runs there too) waits for its end; the repeats
    // that come meanwhile make that one step.
    void arrowClicked(int delta);

    QLineEdit *edit_ = nullptr;
    QToolButton *up_;
    QToolButton *down_;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    bool stepHeld_ = false; // an arrow's step waits for the end of a wait
};

// Parses a whole decimal number ("-" allowed, ASCII digits only, nothing
// else); false when the text is not one or lies outside [minimum, maximum].
bool ParseWholeNumber(const QString &text, int minimum, int maximum, int &value);

} // namespace platform
