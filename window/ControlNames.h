// What a screen reader calls the window's controls where their own text
// does not say what they are, and the board's instructions.
#pragma once

#include <QString>

class QWidget;

namespace hanoi {

// Names the controls of a window built from the layout: the edits after
// the labels beside them, the up-downs' arrows, the rod-count buttons, the
// list after its heading, each value label after its caption, the board.
// Also gives the board its tooltip. Returns the board's instructions: the
// hint beside "Solution" as one sentence, and the keys.
QString NameControls(QWidget &window);

// The counters (minimum, moves, time, part in %) as a screen reader hears
// them: while a solve runs their names are held and brought up to date at
// each call, as the board's report is; otherwise they follow every change.
void ReportCounters(QWidget &window, bool solving);

} // namespace hanoi
