#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ferrow::scannedphotos {

// What a photo scan saw of one asset's file: its size and status change time.
struct Stamp {
    std::int64_t size = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;

    bool operator==(const Stamp&) const = default;
};

// Remembers, for the rest of the process, the stamp of the asset `localIdentifier` of the library
// at `root` as the latest scan saw it. Safe to call from any thread.
void remember(const std::string& root, const std::string& localIdentifier, const Stamp& stamp);

// The stamp remembered for the asset; nothing when no scan described it.
std::optional<Stamp> recorded(const std::string& root, const std::string& localIdentifier);

// The stamp of the file at `path` now (links not followed); nothing when it cannot be read.
std::optional<Stamp> current(const std::string& path);

} // namespace ferrow::scannedphotos
