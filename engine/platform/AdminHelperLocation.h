#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ferrow::platform {

// The administrator helper's file name, also its name in the environment's command table.
inline constexpr std::string_view adminHelperName = "brimvale-admin-helper";

// Where the administrator helper is: beside the running program when it is there (the build tree,
// or a program unpacked with its helper), otherwise in the libexec folder of the installation.
// That folder's path is given even when nothing is there, so that a failed run names it.
std::string adminHelperLocation();

// The same for a program whose file lies in `programFolder`, installed for `libexecFolder`.
std::string adminHelperLocation(const std::string& programFolder, const std::string& libexecFolder);

// Why administrator work cannot be done with the helper at `helper` (the command table's entry,
// found by adminHelperLocation): nothing when an executable file stands there. It is missing when
// the program was installed elsewhere than where it was built for (a user's own prefix such as
// ~/.local, whose helper the program does not look for, as it must not run a helper its user can
// change as the superuser). The reason is in the words an offered action shows instead.
std::optional<std::string> adminHelperUnavailableReason(const std::string& helper);

} // namespace ferrow::platform
