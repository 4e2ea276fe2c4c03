// The rim of a check box drawn in the light look under a dark desktop
// colour scheme. Qt's Fusion style after 6.8
// (HANOI_QT_FUSION_CHECK_BOX_RIM_FOLLOWS_SCHEME) chooses the rim of a check
// box's indicator by the application's colour scheme as well as by the
// palette: under a dark scheme it lightens the outline it takes from the
// palette's window colour, which on a light palette gives a white rim on a
// white box, so that an unchecked box vanishes from its light panel. The
// check box's own style then draws the style's indicator and, while the
// scheme is dark, the rim in the colour Fusion gives it under a light
// scheme (and Qt 6.4 and 6.8 under any). Everything else is the
// application's style.
#pragma once

class QWidget;

namespace platform {

// Gives `checkBox` a style of its own (owned by it) that draws its rim as
// above, where Qt's Fusion style needs it; elsewhere nothing changes.
void KeepCheckBoxRimLight(QWidget *checkBox);

} // namespace platform
