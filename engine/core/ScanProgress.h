#pragma once

#include <functional>
#include <optional>
#include <string>

namespace ferrow {

// How far a scan has got. An absent fraction means indeterminate; it is never clamped.
struct ScanProgress {
    std::optional<double> fraction;
    std::string message;

    bool operator==(const ScanProgress&) const = default;
};

// A scan's progress callback; may be called from any thread, never while the scan holds a lock.
using ProgressHandler = std::function<void(const ScanProgress&)>;

} // namespace ferrow
