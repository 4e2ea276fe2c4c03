// What the program settles before it makes its application object, and
// what it asks of the screen before it makes any window.
#pragma once

#include <QString>

namespace platform {

// The layout is in pixels and must keep them on every screen: no scaling
// of the window by the screen's DPI, and the style's check marks, radio
// circles and arrows sized as at 96 DPI, so that they leave the captions
// of fixed-size controls the room they were given. Call before the
// application object is made. A scale factor the user sets explicitly
// (QT_SCALE_FACTOR, QT_ENABLE_HIGHDPI_SCALING) still applies, to the whole
// window alike.
//
// Also ignores the signal that a file size limit sends a process, so that
// a write past the limit fails (and is reported) instead of ending the
// program.
void PrepareApplication();

// Why the program cannot paint on the primary screen (Qt makes no paint
// engine for a screen of fewer than 15 bits per pixel, such as an 8-bit X
// visual, and crashes on the first edit it paints), or an empty string when
// it can.
QString UnpaintableScreenReason();

} // namespace platform
