// Builds the window from the layout table and names its controls as the
// rows say.
#include "window/BuildLayout.h"

#include "platform/Buttons.h"
#include "platform/CheckBoxRimStyle.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PaintBox.h"
#include "platform/QtVersions.h"
#include "platform/UpDown.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>
#include <cassert>
#include <iterator>

namespace hanoi {

namespace {

using K = ControlKind;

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
    case K::CheckBox: {
        auto *checkBox = new platform::CheckBox(caption, parent);
        // The light look's rim also under a dark desktop colour scheme.
        platform::KeepCheckBoxRimLight(checkBox);
        return checkBox;
    }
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

// Gives the control what a screen reader calls it, as its row says.
void NameControl(QWidget &window, const ControlLayout &c)
{
    QWidget *control = LayoutControl<QWidget>(window, c.name);
    if (c.accessibleName)
        control->setAccessibleName(QString::fromLatin1(c.accessibleName));
    if (c.kind == K::UpDown) {
        const auto *upDown = static_cast<platform::UpDown *>(control);
        upDown->upButton()->setAccessibleName(QString::fromLatin1(c.upDown.upName));
        upDown->downButton()->setAccessibleName(QString::fromLatin1(c.upDown.downName));
    }
    if (!c.namedAfter)
        return;
    auto *label = LayoutControl<QLabel>(window, c.namedAfter);
    if (c.kind == K::Edit)
        label->setBuddy(control);
    else if (IsNamedAfterCaption(c))
        platform::NameAfterCaption(static_cast<QLabel *>(control), label);
    else
        control->setAccessibleName(label->text());
}

} // namespace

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

    for (const ControlLayout &c : kLayout) {
        if (c.kind == K::UpDown) {
            auto *upDown = LayoutControl<platform::UpDown>(window, c.name);
            upDown->setRange(c.upDown.minimum, c.upDown.maximum);
            upDown->setAssociate(LayoutControl<QLineEdit>(window, c.upDown.edit));
            upDown->setPosition(c.upDown.start);
        }
        if (c.checkedAtStart)
            LayoutControl<QAbstractButton>(window, c.name)->setChecked(true);
    }

    for (std::size_t i = 1; i < kTabOrder.size(); ++i)
        QWidget::setTabOrder(LayoutControl<QWidget>(window, kTabOrder[i - 1]), LayoutControl<QWidget>(window, kTabOrder[i]));
    LayoutControl<QWidget>(window, kTabOrder.front())->setFocus();

    for (const ControlLayout &c : kLayout)
        NameControl(window, c);
}

} // namespace hanoi
