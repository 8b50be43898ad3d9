// The tests' copy of the administrator helper takes for "/" the folder that
// BRIMVALE_TEST_SYSTEM_ROOT names (the real root when it is not set), so that it judges and
// removes only inside a test's scratch folder. The installed helper is built with SystemRoot.cpp.
#include "SystemRoot.h"

#include <cstdlib>

namespace brimvale::helper {

std::string systemRoot() {
    const char* root = std::getenv("BRIMVALE_TEST_SYSTEM_ROOT");
    return root != nullptr && *root != '\0' ? std::string(root) : std::string("/");
}

} // namespace brimvale::helper
