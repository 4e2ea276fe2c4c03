// fontconfig's configuration loaded on a thread of its own.
#include "platform/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace platform {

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

} // namespace platform
