// The window's layout as a table: every control with its object name, its
// kind, its parent, its place and its caption, in the order they are made.
// The window builds itself from it; tests read it to know where things are.
#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <array>
#include <cassert>
#include <functional>
#include <string_view>

namespace hanoi {

// The client area of the window, which never changes.
inline constexpr QSize kClientSize(1008, 684);

// The side panels' and the list's light grey, the black of every text on
// them, and the headings' navy. They are the window's own colours, kept
// whatever colours the desktop's theme gives the palette: the theme's text
// colour on the layout's grey could be white on light grey. Everything
// else (buttons, edits, the indicators of radio buttons and check boxes)
// is drawn with Qt's own light palette, which BuildLayout gives the window
// in place of the desktop's.
inline constexpr QRgb kPanelRgb = 0xF0F0F0;
inline constexpr QRgb kTextRgb = 0x000000;
inline constexpr QRgb kHeadingRgb = 0x000080;

enum class ControlKind {
    WhitePanel, // a panel in white
    GreyPanel,  // a panel in the side panel's grey
    Board,      // the paint box the board is drawn on
    MoveList,   // the list box of moves
    Label,      // a label in black, as wide as its text
    Heading,    // a label in navy
    Edit,       // a line edit
    UpDown,     // an up-down beside its edit
    RadioButton,
    CheckBox,
    PushButton,
};

struct ControlLayout {
    const char *name;    // the object name
    ControlKind kind;
    const char *parent;  // the parent's object name; "fhano" is the window
    QRect rect;          // place and size in the parent; a label takes the size of its text
    const char *caption; // the initial text, or null
};

// Every control, parents before their children.
extern const std::array<ControlLayout, 31> kLayout;

// The control of that name in the table; the program ends if there is none.
const ControlLayout &LayoutOf(std::string_view name);

// The controls Tab visits, in order (a radio button only while checked).
extern const std::array<const char *, 9> kTabOrder;

// Makes every control of the table as a child of `window`, with its object
// name, place, caption and the window's colours, palette and font; sets the
// up-downs' ranges and start values, the checked rod-count button, the tab
// order and the focus at start. `made` runs for each control right after
// it is constructed, before it is named or placed.
void BuildLayout(QWidget &window, const std::function<void(QWidget &control, const ControlLayout &)> &made);

// The control called `name` among the window's children, of type T; the
// program ends if there is none.
template <typename T>
T *LayoutControl(const QWidget &window, const char *name)
{
    T *control = window.findChild<T *>(QString::fromLatin1(name));
    assert(control && "a control of the layout");
    return control;
}

} // namespace hanoi
