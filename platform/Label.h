// Labels size themselves to their text, as the layout expects.
#pragma once

#include <QLabel>

namespace platform {

inline void SetCaption(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}

} // namespace platform
