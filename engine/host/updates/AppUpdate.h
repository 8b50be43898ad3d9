#pragma once

#include "host/apps/InstalledApp.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace ferrow {

// A newer version published for an installed application.
struct AppUpdate {
    InstalledApp app;
    std::string latestVersion;       // as the source publishes it
    std::string source;              // "App Store" or "Developer"
    std::optional<std::string> link; // where the update can be had

    const std::string& id() const { return app.url; }

    bool operator==(const AppUpdate&) const = default;
};

} // namespace ferrow

template <> struct std::hash<ferrow::AppUpdate> {
    std::size_t operator()(const ferrow::AppUpdate& update) const noexcept;
};
