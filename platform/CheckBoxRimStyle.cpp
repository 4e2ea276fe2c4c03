#include "platform/CheckBoxRimStyle.h"

#include "platform/QtVersions.h"

#include <QWidget>

#if HANOI_QT_FUSION_CHECK_BOX_RIM_FOLLOWS_SCHEME
#include <QColor>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleHints>
#include <QStyleOption>
#endif

namespace platform {

#if HANOI_QT_FUSION_CHECK_BOX_RIM_FOLLOWS_SCHEME
namespace {

// The application's style, with the light rim on check box indicators
// while the colour scheme is dark.
class CheckBoxRimStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element != PE_IndicatorCheckBox || !option || !painter
            || QGuiApplication::styleHints()->colorScheme() != Qt::ColorScheme::Dark)
            return;
        // A box focused from the keyboard keeps the style's highlighted rim.
        if (option->state.testFlag(State_HasFocus) && option->state.testFlag(State_KeyboardFocusChange))
            return;
        // Fusion's outline is the window colour darkened by 140 %, its
        // light rim that outline lightened by 110 %, on the indicator's
        // outermost ring of pixels.
        const QColor rim = option->palette.color(QPalette::Window).darker(140).lighter(110);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->translate(0.5, 0.5);
        painter->setPen(rim);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

} // namespace
#endif

void KeepCheckBoxRimLight([[maybe_unused]] QWidget *checkBox)
{
#if HANOI_QT_FUSION_CHECK_BOX_RIM_FOLLOWS_SCHEME
    auto *style = new CheckBoxRimStyle;
    style->setParent(checkBox);
    checkBox->setStyle(style);
#endif
}

} // namespace platform
