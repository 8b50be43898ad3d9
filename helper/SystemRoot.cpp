/*
 * Returns the folder every helper path is joined below: "/".
 */
#include "SystemRoot.h"

namespace brimvale::helper {

std::string systemRoot() {
    return "/";
}

} // namespace brimvale::helper
