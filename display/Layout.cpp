// The layout table's look-up of a name it lacks, and the counters' names as
// a screen reader hears them.
#include "display/Layout.h"

#include "platform/Label.h"

#include <cstdio>
#include <cstdlib>

namespace hanoi {

void NoSuchControl(std::string_view name)
{
    std::fprintf(stderr, "no control named %.*s in the layout\n", static_cast<int>(name.size()), name.data());
    std::abort();
}

void ReportCounters(QWidget &window, bool solving)
{
    for (const ControlLayout &c : kLayout)
        if (IsNamedAfterCaption(c))
            platform::HoldName(LayoutControl<QLabel>(window, c.name), solving);
}

} // namespace hanoi
