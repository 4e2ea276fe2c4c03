#include "window/Layout.h"

#include "platform/Buttons.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PaintBox.h"
#include "platform/QtVersions.h"
#include "platform/UpDown.h"
#include "puzzle/State.h"
#include "solver/SolveContext.h"
#include "solver/SolveRun.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace hanoi {

namespace {

using K = ControlKind;

// The list shows this many rows of ListBox::kItemHeight pixels.
constexpr int kListRows = 17;

// The up-downs, each with the edit it writes to.
struct UpDownSetting {
    const char *name;
    const char *edit;
    int minimum;
    int maximum;
    int start;
};
constexpr UpDownSetting kUpDowns[] = {
    {"UpDown1", "Edit1", kMinDisks, kMaxDisks, 5},
    {"UpDown2", "Edit2", kMinDelayFactor, kMaxDelayFactor, 2},
};

// The rod-count button checked at start: three rods.
constexpr const char *kCheckedAtStart = "R1";
// The font of everything on the window, in pixels.
constexpr const char *kFontFamily = "Verdana";
constexpr int kFontPixels = 12;

QPalette WithColour(QPalette palette, QPalette::ColorRole role, QRgb rgb)
{
    palette.setColor(role, QColor(rgb));
    return palette;
}

// Qt's own light palette, the one the style draws with where the desktop
// sets no theme: black on light grey, white edits, a blue highlight. Every
// role is given for every colour group, so nothing of a desktop's palette
// reaches the window: under a dark theme the style would otherwise draw
// the indicators of radio buttons and check boxes, the edits and the
// buttons dark on the light panels. Colours as 0xAARRGGBB.
struct RoleColours {
    QPalette::ColorRole role;
    QRgb enabled;  // active and inactive
    QRgb disabled;
};
constexpr RoleColours kLightLook[] = {
    {QPalette::WindowText, 0xFF000000, 0xFFBEBEBE},
    {QPalette::Button, 0xFFEFEFEF, 0xFFEFEFEF},
    {QPalette::Light, 0xFFFFFFFF, 0xFFFFFFFF},
    {QPalette::Midlight, 0xFFCACACA, 0xFFCACACA},
    {QPalette::Dark, 0xFF9F9F9F, 0xFFBEBEBE},
    {QPalette::Mid, 0xFFB8B8B8, 0xFFB8B8B8},
    {QPalette::Text, 0xFF000000, 0xFFBEBEBE},
    {QPalette::BrightText, 0xFFFFFFFF, 0xFFFFFFFF},
    {QPalette::ButtonText, 0xFF000000, 0xFFBEBEBE},
    {QPalette::Base, 0xFFFFFFFF, 0xFFEFEFEF},
    {QPalette::Window, 0xFFEFEFEF, 0xFFEFEFEF},
    {QPalette::Shadow, 0xFF767676, 0xFFB1B1B1},
    {QPalette::Highlight, 0xFF308CC6, 0xFF919191},
    {QPalette::HighlightedText, 0xFFFFFFFF, 0xFFFFFFFF},
    {QPalette::Link, 0xFF0000FF, 0xFF0000FF},
    {QPalette::LinkVisited, 0xFFFF00FF, 0xFFFF00FF},
    {QPalette::AlternateBase, 0xFFF7F7F7, 0xFFF7F7F7},
    {QPalette::NoRole, 0xFF000000, 0xFF000000},
    {QPalette::ToolTipBase, 0xFFFFFFDC, 0xFFFFFFDC},
    {QPalette::ToolTipText, 0xFF000000, 0xFF000000},
    {QPalette::PlaceholderText, 0x80000000, 0x80000000},
#if HANOI_QT_HAS_PALETTE_ACCENT
    // Fusion's light palette gives the accent the highlight's colours.
    {QPalette::Accent, 0xFF308CC6, 0xFF919191},
#endif
};
static_assert(std::size(kLightLook) == QPalette::NColorRoles, "every role of the palette");

QPalette LightPalette()
{
    QPalette palette;
    for (const RoleColours &c : kLightLook) {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, c.role, QColor::fromRgba(c.enabled));
        palette.setColor(QPalette::Disabled, c.role, QColor::fromRgba(c.disabled));
    }
    return palette;
}

QWidget *MakeControl(const ControlLayout &c, QWidget *parent)
{
    const QString caption = c.caption ? QString::fromLatin1(c.caption) : QString();
    switch (c.kind) {
    case K::WhitePanel:
    case K::GreyPanel: {
        auto *panel = new QWidget(parent);
        panel->setPalette(WithColour(panel->palette(), QPalette::Window, c.kind == K::WhitePanel ? 0xFFFFFF : kPanelRgb));
        panel->setAutoFillBackground(true);
        panel->setFocusPolicy(Qt::NoFocus);
        return panel;
    }
    case K::Board:
        return new platform::PaintBox(parent, c.rect.size());
    case K::MoveList: {
        auto *list = new platform::ListBox(parent);
        // The selected line keeps the style's highlight and its text colour.
        list->setPalette(WithColour(WithColour(list->palette(), QPalette::Base, kPanelRgb), QPalette::Text, kTextRgb));
        return list;
    }
    case K::Label:
    case K::Heading: {
        auto *label = new QLabel(parent);
        label->setAutoFillBackground(true); // opaque, in the panel's colour
        label->setWordWrap(false);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (c.kind == K::Heading)
            label->setPalette(WithColour(label->palette(), QPalette::WindowText, kHeadingRgb));
        return label;
    }
    case K::Edit:
        return new QLineEdit(parent);
    case K::UpDown:
        return new platform::UpDown(parent);
    case K::RadioButton:
        return new platform::RadioButton(caption, parent);
    case K::CheckBox:
        return new platform::CheckBox(caption, parent);
    case K::PushButton:
        return new platform::PushButton(caption, parent);
    }
    return nullptr;
}

void Place(QWidget &control, const ControlLayout &c)
{
    control.setObjectName(QString::fromLatin1(c.name));
    if (auto *label = qobject_cast<QLabel *>(&control)) {
        label->move(c.rect.topLeft());
        platform::SetCaption(label, c.caption ? QString::fromLatin1(c.caption) : QString());
    } else {
        control.setGeometry(c.rect);
    }
}

} // namespace

const std::array<ControlLayout, 31> kLayout = {{
    {"p1", K::WhitePanel, "fhano", QRect(0, 0, 1008, 684), nullptr},
    {"Panel1", K::GreyPanel, "p1", QRect(0, 0, 193, 684), nullptr},
    {"PB1", K::Board, "p1", QRect(193, 0, 815, 684), nullptr},
    {"Panel2", K::GreyPanel, "Panel1", QRect(0, 0, 193, 445), nullptr},
    {"Panel3", K::GreyPanel, "Panel1", QRect(0, 445, 193, 239), nullptr},
    {"Panel4", K::GreyPanel, "Panel3", QRect(0, 0, 12, 239), nullptr},
    {"lb2", K::MoveList, "Panel3", QRect(12, 0, 181, kListRows * platform::ListBox::kItemHeight), nullptr},
    {"L8", K::Heading, "Panel2", QRect(16, 16, 119, 14), "Programm settings"},
    {"L1", K::Label, "Panel2", QRect(16, 44, 33, 14), "Disks"},
    {"Edit1", K::Edit, "Panel2", QRect(104, 40, 41, 22), nullptr},
    {"UpDown1", K::UpDown, "Panel2", QRect(145, 40, 17, 22), nullptr},
    {"L12", K::Label, "Panel2", QRect(16, 72, 31, 14), "Rods"},
    {"R1", K::RadioButton, "Panel2", QRect(88, 72, 32, 17), "3 "},
    {"R2", K::RadioButton, "Panel2", QRect(128, 72, 32, 17), "4 "},
    {"L2", K::Label, "Panel2", QRect(16, 96, 65, 14), "Min.Moves"},
    {"L7", K::Label, "Panel2", QRect(104, 96, 12, 14), "..."},
    {"L5", K::Label, "Panel2", QRect(16, 118, 40, 14), "Moves"},
    {"p2L5", K::Label, "Panel2", QRect(104, 118, 8, 14), "0"},
    {"L6", K::Label, "Panel2", QRect(16, 140, 29, 14), "Time"},
    {"L4", K::Label, "Panel2", QRect(104, 140, 4, 14), ""},
    {"Anteil", K::Label, "Panel2", QRect(16, 162, 58, 14), "Part in %"},
    {"L9", K::Label, "Panel2", QRect(104, 162, 4, 14), ""},
    {"Button1", K::PushButton, "Panel2", QRect(32, 192, 121, 25), "Reset"},
    {"L11", K::Label, "Panel2", QRect(14, 228, 159, 56),
     "To convert a disk click on \nthen first output column \nand then on the target \ncolumn"},
    {"Button2", K::PushButton, "Panel2", QRect(32, 304, 121, 25), kSolveCaption},
    {"L10", K::Label, "Panel2", QRect(16, 348, 75, 14), "Delay factor"},
    {"Edit2", K::Edit, "Panel2", QRect(104, 344, 41, 22), nullptr},
    {"UpDown2", K::UpDown, "Panel2", QRect(145, 344, 16, 22), nullptr},
    {"CB1", K::CheckBox, "Panel2", QRect(24, 380, 145, 17), "Animated moves"},
    {"c12", K::CheckBox, "Panel2", QRect(24, 400, 137, 17), "Show list of moves"},
    {"L3", K::Heading, "Panel2", QRect(16, 430, 83, 14), "List of moves"},
}};

const std::array<const char *, 9> kTabOrder = {"c12", "CB1", "R1", "R2", "Button1", "Button2", "Edit1", "Edit2", "lb2"};

const ControlLayout &LayoutOf(std::string_view name)
{
    const auto found = std::find_if(kLayout.begin(), kLayout.end(), [name](const ControlLayout &c) { return name == c.name; });
    if (found == kLayout.end()) {
        std::fprintf(stderr, "no control named %.*s in the layout\n", static_cast<int>(name.size()), name.data());
        std::abort();
    }
    return *found;
}

void BuildLayout(QWidget &window, const std::function<void(QWidget &control, const ControlLayout &)> &made)
{
    QHash<QString, QWidget *> byName{{window.objectName(), &window}};
    for (const ControlLayout &c : kLayout) {
        QWidget *parent = byName.value(QString::fromLatin1(c.parent));
        assert(parent && "a parent made before its children");
        QWidget *control = MakeControl(c, parent);
        made(*control, c);
        Place(*control, c);
        byName.insert(QString::fromLatin1(c.name), control);
        if (c.kind == K::WhitePanel) {
            // The font and the palette of every control.
            QFont font(QString::fromLatin1(kFontFamily));
            font.setPixelSize(kFontPixels);
            control->setFont(font);
            control->setPalette(WithColour(LightPalette(), QPalette::WindowText, kTextRgb));
        }
    }

    for (const UpDownSetting &u : kUpDowns) {
        auto *upDown = LayoutControl<platform::UpDown>(window, u.name);
        upDown->setRange(u.minimum, u.maximum);
        upDown->setAssociate(LayoutControl<QLineEdit>(window, u.edit));
        upDown->setPosition(u.start);
    }
    LayoutControl<QAbstractButton>(window, kCheckedAtStart)->setChecked(true);

    for (std::size_t i = 1; i < kTabOrder.size(); ++i)
        QWidget::setTabOrder(LayoutControl<QWidget>(window, kTabOrder[i - 1]), LayoutControl<QWidget>(window, kTabOrder[i]));
    LayoutControl<QWidget>(window, kTabOrder.front())->setFocus();
}

} // namespace hanoi
