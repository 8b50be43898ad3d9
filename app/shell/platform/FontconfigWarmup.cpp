#include "shell/platform/FontconfigWarmup.h"

#include <fontconfig/fontconfig.h>

namespace brimvale {

// FcInit loads the configuration once for the process; a second caller finds it loaded.
FontconfigWarmup::FontconfigWarmup() : loader_([] { FcInit(); }) {}

void FontconfigWarmup::wait() {
    if (loader_.joinable()) {
        loader_.join();
    }
}

} // namespace brimvale
