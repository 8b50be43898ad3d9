#include "host/system/MemoryInfo.h"

#include "core/Text.h"
#include "host/system/KernelFile.h"
#include "platform/Environment.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>

namespace ferrow {
namespace {

// Stalled share of the last ten seconds, in percent, from which the pressure rises. "some" counts
// time in which at least one task waited for memory, "full" time in which all of them did.
constexpr double warningSomePercent = 10.0;
constexpr double criticalFullPercent = 10.0;

// The figures of meminfo in bytes; a figure that is negative or too large is left out.
std::map<std::string, std::int64_t, std::less<>> meminfoBytes(std::string_view text) {
    std::map<std::string, std::int64_t, std::less<>> values;
    for (const auto& [key, value] : colonFields(text)) {
        if (const auto number = parseKiBAsBytes(value)) {
            values.emplace(std::string(key), *number);
        }
    }
    return values;
}

// The avg10 figure of the "some" or "full" line of a pressure file.
std::optional<double> average10(std::string_view text, std::string_view kind) {
    for (const std::string_view line : lines(text)) {
        if (!line.starts_with(kind) || line.size() <= kind.size() || line[kind.size()] != ' ') {
            continue;
        }
        const auto at = line.find("avg10=");
        if (at == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view rest = line.substr(at + 6);
        double value = 0;
        const auto [ptr, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
        if (error != std::errc() || (ptr != rest.data() + rest.size() && *ptr != ' ')) {
            return std::nullopt;
        }
        return value;
    }
    return std::nullopt;
}

} // namespace

std::string rawValue(MemoryInfo::Pressure pressure) {
    switch (pressure) {
    case MemoryInfo::Pressure::warning:
        return "warning";
    case MemoryInfo::Pressure::critical:
        return "critical";
    case MemoryInfo::Pressure::normal:
        break;
    }
    return "normal";
}

MemoryInfo MemoryInfo::current() {
    const std::string procRoot = platform::Environment::current()->procRoot;
    MemoryInfo info;
    const auto text = readKernelFile(procRoot + "/meminfo");
    if (!text) {
        return info;
    }
    const auto values = meminfoBytes(*text);
    const auto value = [&](std::string_view key) -> std::optional<std::int64_t> {
        const auto found = values.find(key);
        return found == values.end() ? std::nullopt : std::optional(found->second);
    };
    info.total = std::max<std::int64_t>(value("MemTotal").value_or(0), 0);
    std::optional<std::int64_t> available = value("MemAvailable");
    if (!available) {
        // Kernels before 3.14 do not estimate it; free memory and caches come closest.
        const auto free = value("MemFree");
        if (!free) {
            return info;
        }
        available = *free + value("Buffers").value_or(0) + value("Cached").value_or(0);
    }
    info.used = std::clamp<std::int64_t>(info.total - *available, 0, info.total);

    if (const auto pressure = readKernelFile(procRoot + "/pressure/memory")) {
        if (average10(*pressure, "full").value_or(0) >= criticalFullPercent) {
            info.pressure = Pressure::critical;
        } else if (average10(*pressure, "some").value_or(0) >= warningSomePercent) {
            info.pressure = Pressure::warning;
        }
    }
    return info;
}

} // namespace ferrow
