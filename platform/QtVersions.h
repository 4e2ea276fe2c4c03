// What the Qt we are built against can do, where the Qt of Debian 12 (6.4),
// that of Debian 13 (6.8) and that of Debian testing (6.11) differ: one named check for each difference,
// asked wherever the code depends on it (macros, since some of them decide
// whether a name of Qt's exists at all). docs/platform-facts.md says what
// each difference is and how the code meets it.
#pragma once

#include <QtGlobal>

// Qt 6.6 added the palette role QPalette::Accent.
#define HANOI_QT_HAS_PALETTE_ACCENT (QT_VERSION >= QT_VERSION_CHECK(6, 6, 0))
// Qt 6.5 added the Wayland protocol of fractional scales
// (wp_fractional_scale_v1): an output at 150 % gives the window a device
// pixel ratio of 1.5. Qt 6.4 takes the output's whole-number scale (2) and
// the compositor reduces the window's buffer.
#define HANOI_QT_HAS_WAYLAND_FRACTIONAL_SCALE (QT_VERSION >= QT_VERSION_CHECK(6, 5, 0))
// Qt 6.8 added QAccessibleAnnouncementEvent: a sentence handed to assistive
// technology to speak as it is, wherever the focus is (AT-SPI's
// object:announcement). Before it, a program tells news by showing an
// accessible notification.
#define HANOI_QT_HAS_ANNOUNCEMENTS (QT_VERSION >= QT_VERSION_CHECK(6, 8, 0))
// Qt 6.5 added QAccessibleSelectionInterface, and its AT-SPI bridge offers
// the Selection interface of an object that has one (a list's: select a
// child, drop one, all, none). Qt 6.4's bridge selects a list's rows only
// through its children's actions and the table interface.
#define HANOI_QT_HAS_SELECTION_INTERFACE (QT_VERSION >= QT_VERSION_CHECK(6, 5, 0))
// Qt's own accessible objects for a check box offer "Press" besides
// "Toggle" in Qt 6.8 (not in 6.4), and those for a list view the focus
// action of a widget in Qt 6.11 (not in 6.8). The program's objects for
// these controls offer what Qt's own offer (platform/AccessibleControls;
// the test AccessibleControls.TellWhatQtsOwnObjectsTell compares them).
#define HANOI_QT_CHECK_BOX_PRESS_ACTION (QT_VERSION >= QT_VERSION_CHECK(6, 8, 0))
#define HANOI_QT_LIST_FOCUS_ACTION (QT_VERSION >= QT_VERSION_CHECK(6, 11, 0))
// Qt 6.8 draws widgets at a device pixel ratio below 1 (QT_SCALE_FACTOR
// below 1): a window smaller than its logical size shows all of its
// controls, smaller. Qt 6.4's QPainter takes a paint device's ratio below
// 1 as 1 (QPainterPrivate::effectiveDevicePixelRatio), so such a window
// shows its controls at their full size, cut off by its smaller edges, and
// some not at all. Measured with 6.4.2 and 6.8.2; read in their sources.
#define HANOI_QT_DRAWS_BELOW_SCALE_ONE (QT_VERSION >= QT_VERSION_CHECK(6, 8, 0))
// Qt's Fusion style after 6.8 (6.11 measured; 6.8 draws as 6.4 does)
// chooses the rim of a check box's indicator by the application's colour
// scheme (QStyleHints::colorScheme): under a dark scheme it lightens the
// palette's outline so far that on a light palette the rim is white.
#define HANOI_QT_FUSION_CHECK_BOX_RIM_FOLLOWS_SCHEME (QT_VERSION >= QT_VERSION_CHECK(6, 9, 0))
