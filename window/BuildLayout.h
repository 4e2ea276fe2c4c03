// The window made from the layout table (display/Layout.h): its controls
// with their names, places, captions, colours, font, Tab order and what a
// screen reader calls each.
#pragma once

#include "display/Layout.h"

#include <QWidget>

#include <functional>

namespace hanoi {

// Makes every control of the table as a child of `window`, with its object
// name, place, caption and the window's colours, palette and font; sets the
// up-downs' ranges and start values, the checked rod-count button, the tab
// order, the focus at start and what a screen reader calls each control.
// `made` runs for each control right after it is constructed, before it is
// named or placed.
void BuildLayout(QWidget &window, const std::function<void(QWidget &control, const ControlLayout &)> &made);

} // namespace hanoi
