// The window's controls as a table, each described once in its row: object
// name, kind, parent, place, captions, what a screen reader calls it, its
// place in the Tab order and its start. It is the one home of every
// caption. The window builds itself from it (window/BuildLayout.h); the
// window, the tests and the benchmarks find each control through it
// (Control<"Button2">(window), typed by the row's kind).
#pragma once

#include "platform/Buttons.h"
#include "platform/ListBox.h"
#include "platform/PaintBox.h"
#include "platform/UpDown.h"
#include "puzzle/State.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <string_view>

namespace hanoi {

// The client area of the window, which never changes.
inline constexpr QSize kClientSize(1008, 684);
// The window's object name, the parent of the table's first row.
inline constexpr const char *kWindowName = "fhano";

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

// The range of the delay factor (UpDown2).
inline constexpr int kMinDelayFactor = -1;
inline constexpr int kMaxDelayFactor = 20;

// The list shows this many rows of ListBox::kItemHeight pixels.
inline constexpr int kListRows = 17;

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

// What an up-down steps and what its arrows are called.
struct UpDownSetting {
    const char *edit = nullptr; // the edit it shows its position in
    int minimum = 0;
    int maximum = 0;
    int start = 0;
    const char *upName = nullptr;   // what a screen reader calls the up arrow
    const char *downName = nullptr; // and the down arrow
};

struct ControlLayout {
    const char *name;   // the object name
    ControlKind kind;
    const char *parent; // the parent's object name; kWindowName is the window
    QRect rect;         // place and size in the parent; a label takes the size of its text
    const char *caption = nullptr; // the initial text
    // A push button's caption while what it started runs.
    const char *runningCaption = nullptr;
    // What a screen reader calls it, where its own text does not say.
    const char *accessibleName = nullptr;
    // The label that names it: an edit's buddy; the caption a value label
    // is named after (with its value, held while a solve runs); for any
    // other control, the label whose text is its name (the list's heading,
    // which lies on another panel, so it cannot be its buddy).
    const char *namedAfter = nullptr;
    int tabStop = 0; // its place in the Tab order, from 1; 0 where Tab passes it by
    bool checkedAtStart = false;
    UpDownSetting upDown = {}; // for an up-down
};

// Every control, parents before their children.
inline constexpr auto kLayout = std::to_array<ControlLayout>({
    {.name = "p1", .kind = ControlKind::WhitePanel, .parent = kWindowName, .rect = QRect(0, 0, 1008, 684)},
    {.name = "Panel1", .kind = ControlKind::GreyPanel, .parent = "p1", .rect = QRect(0, 0, 193, 684)},
    {.name = "PB1", .kind = ControlKind::Board, .parent = "p1", .rect = QRect(193, 0, 815, 684),
     .accessibleName = "Board"},
    {.name = "Panel2", .kind = ControlKind::GreyPanel, .parent = "Panel1", .rect = QRect(0, 0, 193, 445)},
    {.name = "Panel3", .kind = ControlKind::GreyPanel, .parent = "Panel1", .rect = QRect(0, 445, 193, 239)},
    {.name = "Panel4", .kind = ControlKind::GreyPanel, .parent = "Panel3", .rect = QRect(0, 0, 12, 239)},
    {.name = "lb2", .kind = ControlKind::MoveList, .parent = "Panel3",
     .rect = QRect(12, 0, 181, kListRows * platform::ListBox::kItemHeight), .namedAfter = "L3", .tabStop = 9},
    {.name = "L8", .kind = ControlKind::Heading, .parent = "Panel2", .rect = QRect(16, 16, 119, 14),
     .caption = "Programm settings"},
    {.name = "L1", .kind = ControlKind::Label, .parent = "Panel2", .rect = QRect(16, 44, 33, 14), .caption = "Disks"},
    {.name = "Edit1", .kind = ControlKind::Edit, .parent = "Panel2", .rect = QRect(104, 40, 41, 22),
     .namedAfter = "L1", .tabStop = 7},
    {.name = "UpDown1", .kind = ControlKind::UpDown, .parent = "Panel2", .rect = QRect(145, 40, 17, 22),
     .upDown = {.edit = "Edit1", .minimum = kMinDisks, .maximum = kMaxDisks, .start = 5,
                .upName = "More disks", .downName = "Fewer disks"}},
    {.name = "L12", .kind = ControlKind::Label, .parent = "Panel2", .rect = QRect(16, 72, 31, 14), .caption = "Rods"},
    {.name = "R1", .kind = ControlKind::RadioButton, .parent = "Panel2", .rect = QRect(88, 72, 32, 17),
     .caption = "3 ", .accessibleName = "3 rods", .tabStop = 3, .checkedAtStart = true},
    {.name = "R2", .kind = ControlKind::RadioButton, .parent = "Panel2", .rect = QRect(128, 72, 32, 17),
     .caption = "4 ", .accessibleName = "4 rods", .tabStop = 4},
    {.name = "L2", .kind = ControlKind::Label, .parent = "Panel2", .rect = QRect(16, 96, 65, 14),
     .caption = "Min.Moves"},
    {.name = "L7", .kind = ControlKind::Label, .parent = "Panel2", .rect = QRect(104, 96, 12, 14), .caption = "...",
     .namedAfter = "L2"},
    {.name = "L5", .kind = ControlKind::Label, .parent = "Panel2", .rect = QRect(16, 118, 40, 14), .caption = "Moves"},
    {.name = "p2L5", .kind = ControlKind::Label, .parent = "Panel2", .rect = QRect(104, 118, 8, 14), .caption = "0",
     .namedAfter = "L5"},
    {.name = "L6", .kind = ControlKind::Label, .parent = "Panel2", .rect = QRect(16, 140, 29, 14), .caption = "Time"},
    {.name = "L4", .kind = ControlKind::Label, .parent = "Panel2", .rect = QRect(104, 140, 4, 14), .caption = "",
     .namedAfter = "L6"},
    {.name = "Anteil", .kind = ControlKind::Label, .parent = "Panel2", .rect = QRect(16, 162, 58, 14),
     .caption = "Part in %"},
    {.name = "L9", .kind = ControlKind::Label, .parent = "Panel2", .rect = QRect(104, 162, 4, 14), .caption = "",
     .namedAfter = "Anteil"},
    {.name = "Button1", .kind = ControlKind::PushButton, .parent = "Panel2", .rect = QRect(32, 192, 121, 25),
     .caption = "Reset", .tabStop = 5},
    {.name = "L11", .kind = ControlKind::Label, .parent = "Panel2", .rect = QRect(14, 228, 159, 56),
     .caption = "To convert a disk click on \nthen first output column \nand then on the target \ncolumn"},
    {.name = "Button2", .kind = ControlKind::PushButton, .parent = "Panel2", .rect = QRect(32, 304, 121, 25),
     .caption = "Solution", .runningCaption = "Stop", .tabStop = 6},
    {.name = "L10", .kind = ControlKind::Label, .parent = "Panel2", .rect = QRect(16, 348, 75, 14),
     .caption = "Delay factor"},
    {.name = "Edit2", .kind = ControlKind::Edit, .parent = "Panel2", .rect = QRect(104, 344, 41, 22),
     .namedAfter = "L10", .tabStop = 8},
    {.name = "UpDown2", .kind = ControlKind::UpDown, .parent = "Panel2", .rect = QRect(145, 344, 16, 22),
     .upDown = {.edit = "Edit2", .minimum = kMinDelayFactor, .maximum = kMaxDelayFactor, .start = 2,
                .upName = "Longer delay", .downName = "Shorter delay"}},
    {.name = "CB1", .kind = ControlKind::CheckBox, .parent = "Panel2", .rect = QRect(24, 380, 145, 17),
     .caption = "Animated moves", .tabStop = 2},
    {.name = "c12", .kind = ControlKind::CheckBox, .parent = "Panel2", .rect = QRect(24, 400, 137, 17),
     .caption = "Show list of moves", .tabStop = 1},
    {.name = "L3", .kind = ControlKind::Heading, .parent = "Panel2", .rect = QRect(16, 430, 83, 14),
     .caption = "List of moves"},
});

// Ends the program: no control of that name. Never called in a constant
// expression, so a look-up known at compile time fails to compile.
[[noreturn]] void NoSuchControl(std::string_view name);

// The row of the control called `name`.
constexpr const ControlLayout &LayoutOf(std::string_view name)
{
    for (const ControlLayout &c : kLayout)
        if (name == c.name)
            return c;
    NoSuchControl(name);
}

// The control's place in the window's pixels: its rect moved by the
// places of its parents.
constexpr QRect WindowRectOf(std::string_view name)
{
    const ControlLayout *c = &LayoutOf(name);
    QRect rect = c->rect;
    while (std::string_view(c->parent) != kWindowName) {
        c = &LayoutOf(c->parent);
        rect = rect.translated(c->rect.topLeft());
    }
    return rect;
}

// The controls Tab visits, in order (a radio button only while checked).
constexpr std::size_t TabStopCount()
{
    return std::count_if(kLayout.begin(), kLayout.end(), [](const ControlLayout &c) { return c.tabStop > 0; });
}
inline constexpr auto kTabOrder = [] {
    std::array<const char *, TabStopCount()> order{};
    for (const ControlLayout &c : kLayout)
        if (c.tabStop > 0)
            order.at(c.tabStop - 1) = c.name; // a place past the count fails to compile
    return order;
}();
static_assert(std::none_of(kTabOrder.begin(), kTabOrder.end(), [](const char *name) { return name == nullptr; }),
              "each place in the Tab order taken once");

// A control's object name as a template argument, "Button2".
template <std::size_t N>
struct ControlName {
    char text[N] = {};
    consteval ControlName(const char (&name)[N]) { std::copy_n(name, N, text); }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

// The row of the control `Name`; a name the table lacks fails to compile.
template <ControlName Name>
inline constexpr const ControlLayout &kRow = LayoutOf(Name.view());

// The control `Name`'s place in the window's pixels.
template <ControlName Name>
inline constexpr QRect kWindowRect = WindowRectOf(Name.view());

// The class a control of each kind is made as.
template <ControlKind> struct ControlClass { using type = QWidget; }; // the panels
template <> struct ControlClass<ControlKind::Board> { using type = platform::PaintBox; };
template <> struct ControlClass<ControlKind::MoveList> { using type = platform::ListBox; };
template <> struct ControlClass<ControlKind::Label> { using type = QLabel; };
template <> struct ControlClass<ControlKind::Heading> { using type = QLabel; };
template <> struct ControlClass<ControlKind::Edit> { using type = QLineEdit; };
template <> struct ControlClass<ControlKind::UpDown> { using type = platform::UpDown; };
template <> struct ControlClass<ControlKind::RadioButton> { using type = platform::RadioButton; };
template <> struct ControlClass<ControlKind::CheckBox> { using type = platform::CheckBox; };
template <> struct ControlClass<ControlKind::PushButton> { using type = platform::PushButton; };

// The class of the control `Name`, as its row's kind makes it.
template <ControlName Name>
using ControlOf = typename ControlClass<kRow<Name>.kind>::type;

// The solve button's caption: its row's, or its running one while a solve
// runs.
inline QString SolveButtonCaption(bool running)
{
    return QString::fromLatin1(running ? kRow<"Button2">.runningCaption : kRow<"Button2">.caption);
}

// A value label, named after its caption and its value.
constexpr bool IsNamedAfterCaption(const ControlLayout &c)
{
    return c.namedAfter && (c.kind == ControlKind::Label || c.kind == ControlKind::Heading);
}

// The counters (minimum, moves, time, part in %: the value labels named
// after a caption) as a screen reader hears them: while a solve runs their
// names are held and brought up to date at each call, as the board's
// report is; otherwise they follow every change.
void ReportCounters(QWidget &window, bool solving);

// The control called `name` among the window's children, of type T.
template <typename T>
T *LayoutControl(const QWidget &window, const char *name)
{
    T *control = window.findChild<T *>(QString::fromLatin1(name));
    assert(control && "a control of the layout");
    return control;
}

// The control `Name` of a window built from the table, of its row's class.
template <ControlName Name>
ControlOf<Name> *Control(const QWidget &window)
{
    return LayoutControl<ControlOf<Name>>(window, kRow<Name>.name);
}

} // namespace hanoi
