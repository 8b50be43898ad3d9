#pragma once

#include <string>

namespace brimvale::helper {

// The folder the helper takes for "/": the system's own root, fixed when the helper is built.
// Every path the helper judges or reads (the removal table's folders, dpkg's status, the Flatpak
// installation) lies below it. The tests build a copy of the helper with a scratch folder here.
std::string systemRoot();

} // namespace brimvale::helper
