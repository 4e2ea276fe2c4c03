#include "window/ControlNames.h"

#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PaintBox.h"
#include "platform/UpDown.h"
#include "window/BoardKeys.h"
#include "window/Layout.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace hanoi {

namespace {

// A label and the edit it names.
struct Buddy {
    const char *label;
    const char *edit;
};
constexpr Buddy kBuddies[] = {{"L1", "Edit1"}, {"L10", "Edit2"}};

// A value label and the label that captions it.
struct Captioned {
    const char *value;
    const char *caption;
};
constexpr Captioned kCaptioned[] = {{"L7", "L2"}, {"p2L5", "L5"}, {"L4", "L6"}, {"L9", "Anteil"}};

// An up-down and the names of its arrows.
struct Arrows {
    const char *upDown;
    const char *up;
    const char *down;
};
constexpr Arrows kArrows[] = {{"UpDown1", "More disks", "Fewer disks"}, {"UpDown2", "Longer delay", "Shorter delay"}};

// Controls whose name is not their text.
struct Named {
    const char *control;
    const char *name;
};
constexpr Named kNamed[] = {{"R1", "3 rods"}, {"R2", "4 rods"}};

} // namespace

QString NameControls(QWidget &window)
{
    for (const Buddy &b : kBuddies)
        LayoutControl<QLabel>(window, b.label)->setBuddy(LayoutControl<QLineEdit>(window, b.edit));
    for (const Arrows &a : kArrows) {
        const auto *upDown = LayoutControl<platform::UpDown>(window, a.upDown);
        upDown->upButton()->setAccessibleName(QString::fromLatin1(a.up));
        upDown->downButton()->setAccessibleName(QString::fromLatin1(a.down));
    }
    for (const Named &n : kNamed)
        LayoutControl<QWidget>(window, n.control)->setAccessibleName(QString::fromLatin1(n.name));
    // The list's heading lies on another panel, so it cannot be its buddy.
    LayoutControl<platform::ListBox>(window, "lb2")->setAccessibleName(LayoutControl<QLabel>(window, "L3")->text());
    for (const Captioned &c : kCaptioned)
        platform::NameAfterCaption(LayoutControl<QLabel>(window, c.value), LayoutControl<QLabel>(window, c.caption));

    auto *board = LayoutControl<platform::PaintBox>(window, "PB1");
    board->setAccessibleName(QStringLiteral("Board"));
    board->setToolTip(kBoardKeysHelp);
    // The hint's lines end in blanks, so they join into one sentence.
    const QString hint = LayoutControl<QLabel>(window, "L11")->text();
    return hint.split(QLatin1Char('\n')).join(QString()).trimmed() + QStringLiteral(". ") + kBoardKeysHelp;
}

void ReportCounters(QWidget &window, bool solving)
{
    for (const Captioned &c : kCaptioned)
        platform::HoldName(LayoutControl<QLabel>(window, c.value), solving);
}

} // namespace hanoi
