#pragma once

#include <string>
#include <string_view>

namespace ferrow::platform {

// The administrator helper's file name, also its name in the environment's command table.
inline constexpr std::string_view adminHelperName = "brimvale-admin-helper";

// Where the administrator helper is: beside the running program when it is there (the build tree,
// or a program unpacked with its helper), otherwise in the libexec folder of the installation.
// That folder's path is given even when nothing is there, so that a failed run names it.
std::string adminHelperLocation();

} // namespace ferrow::platform
