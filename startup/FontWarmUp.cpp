// fontconfig's configuration loaded on a thread of its own.
#include "startup/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace startup {

FontWarmUp::FontWarmUp()
    : loader_([] { FcInit(); })
{
}

FontWarmUp::~FontWarmUp()
{
    finish();
}

void FontWarmUp::finish()
{
    if (loader_.joinable())
        loader_.join();
}

} // namespace startup
