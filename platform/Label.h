// Labels size themselves to their text, as the layout expects. A label that
// shows a value beside the label that captions it can carry the caption in
// its accessible name, so that a screen reader reads "Moves: 12", not "12".
#pragma once

#include <QLabel>
#include <QVariant>

namespace platform {

// The dynamic property of a value label that holds its caption's text.
inline constexpr const char *kCaptionProperty = "platformCaption";
// The dynamic property of a value label whose name is held (HoldName).
inline constexpr const char *kNameHeldProperty = "platformNameHeld";

// The accessible name of a value label: its caption, and the value after a
// colon unless there is none yet.
inline QString CaptionedName(const QString &caption, const QString &value)
{
    return value.isEmpty() ? caption : caption + QStringLiteral(": ") + value;
}

// Brings a value label's accessible name up to date with its text; a name
// that has not changed sends no event.
inline void RefreshCaptionedName(QLabel *label)
{
    const QVariant caption = label->property(kCaptionProperty);
    if (!caption.isValid())
        return;
    const QString name = CaptionedName(caption.toString(), label->text());
    if (label->accessibleName() != name)
        label->setAccessibleName(name);
}

inline void SetCaption(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
    if (!label->property(kNameHeldProperty).toBool())
        RefreshCaptionedName(label);
}

// While a value label's name is held, its text changes as often as it
// likes but its name, and with it the event a screen reader hears, follows
// only at the next HoldName: a counter that changes a thousand times a
// second is told a few times a second. Each call brings the name up to date.
inline void HoldName(QLabel *value, bool held)
{
    value->setProperty(kNameHeldProperty, held);
    RefreshCaptionedName(value);
}

// From now on `value` is named after `caption` and its own text, kept
// current by every SetCaption. Nothing on the screen changes.
inline void NameAfterCaption(QLabel *value, const QLabel *caption)
{
    value->setProperty(kCaptionProperty, caption->text());
    value->setAccessibleName(CaptionedName(caption->text(), value->text()));
}

} // namespace platform
