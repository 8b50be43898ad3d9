#pragma once

#include <map>
#include <optional>
#include <stop_token>
#include <string>

namespace ferrow {

// Where the application with a bundle identifier lives, as far as this machine knows it: a bundle
// in the application folders (up to `maxDepth` folders below one, bundles not entered) with that
// "CFBundleIdentifier", else a desktop entry "<id>.desktop" in the XDG applications folders.
// Identifiers are compared exactly. The bundles are indexed once, on the first lookup.
class AppLocator {
public:
    static constexpr int maxDepth = 3;

    explicit AppLocator(std::stop_token stop = {});

    std::optional<std::string> applicationPath(const std::string& bundleID);

private:
    std::stop_token stop_;
    std::optional<std::map<std::string, std::string>> bundles_; // identifier -> first bundle
};

} // namespace ferrow
