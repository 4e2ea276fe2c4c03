// Labels size themselves to their text, as the layout expects. A label that
// shows a value beside the label that captions it can carry the caption in
// its accessible name, so that a screen reader reads "Moves: 12", not "12".
#pragma once

#include <QLabel>
#include <QVariant>

namespace platform {

// The dynamic property of a value label that holds its caption's text.
inline constexpr const char *kCaptionProperty = "platformCaption";

// The accessible name of a value label: its caption, and the value after a
// colon unless there is none yet.
inline QString CaptionedName(const QString &caption, const QString &value)
{
    return value.isEmpty() ? caption : caption + QStringLiteral(": ") + value;
}

inline void SetCaption(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
    if (const QVariant caption = label->property(kCaptionProperty); caption.isValid())
        label->setAccessibleName(CaptionedName(caption.toString(), text));
}

// From now on `value` is named after `caption` and its own text, kept
// current by every SetCaption. Nothing on the screen changes.
inline void NameAfterCaption(QLabel *value, const QLabel *caption)
{
    value->setProperty(kCaptionProperty, caption->text());
    value->setAccessibleName(CaptionedName(caption->text(), value->text()));
}

} // namespace platform
