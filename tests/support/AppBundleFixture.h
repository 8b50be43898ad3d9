#pragma once

#include <optional>
#include <string>

namespace ferrow::testsupport {

// Makes "<folder>/<name>.app" with an Info.plist (when an identifier or a name is given) and, when
// `program` is given, a copy of that program as the bundle's executable. Returns the executable's
// path inside the bundle.
std::string makeAppBundle(const std::string& folder, const std::string& name,
                          const std::optional<std::string>& bundleID,
                          const std::optional<std::string>& displayName,
                          const std::string& program = {});

} // namespace ferrow::testsupport
