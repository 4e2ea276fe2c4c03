// Where the window goes on the desktop: centred, frame included, once a
// window manager has put its frame around it.
#pragma once

class QWidget;

namespace platform {

// Centres `window` on the desktop now by its client area, and again, frame
// included, once a window manager has framed it after it is first shown.
// Call once, before the window is first shown.
void KeepCentredOnceFramed(QWidget &window);

} // namespace platform
