/*
 * Finds Docker clutter in two forms: log folders, from Docker Desktop's macOS location and the
 * rule's Linux locations, offered to the Trash; and the reclaimable space Docker reports, from the
 * first executable tool in the environment's list, offered as one prune item. Each finding is
 * offered only above 1 MiB. Report sizes are parsed from Docker's decimal text and totals saturate
 * instead of overflowing.
 */
#include "host/junk/DockerRule.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "host/shell/Shell.h"
#include "host/walker/FileWalker.h"
#include "platform/Environment.h"
#include "platform/HomePaths.h"
#include "platform/fs/PathChecks.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace ferrow::JunkScanner {
namespace {

// The time limit handed to the shell runner for the report command.
constexpr double reportTimeout = 20;
constexpr std::int64_t threshold = 1'048'576; // 1 MiB: only larger findings are offered

// Decimal units; the first suffix in this order with which a size ends is its unit.
constexpr std::array<std::pair<std::string_view, double>, 6> units{{
    {"TB", 1e12},
    {"GB", 1e9},
    {"MB", 1e6},
    {"kB", 1e3},
    {"KB", 1e3},
    {"B", 1},
}};

// stat follows links, so a link to an executable regular file qualifies; a folder fails even
// though it passes the execute check.
bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

bool containsVolume(std::string_view type) {
    std::string lower(type);
    // Lower-cases ASCII letters only, so a type such as "Local Volumes" matches "volume".
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower.find("volume") != std::string::npos;
}

// a + b, held at the limits of a byte count instead of overflowing.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        // Overflow can only come from b pushing past the limit of its own sign, so b's sign picks
        // which limit to hold.
        return b > 0 ? INT64_MAX : INT64_MIN;
    }
    return sum;
}

} // namespace

std::optional<std::string> dockerCLI() {
    for (const auto& candidate : platform::Environment::current()->dockerLocations) {
        if (isExecutableFile(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::int64_t> dockerReclaimable(const std::string& tool) {
    const Shell::Output output = Shell::run(
        tool, {"system", "df", "--format", "{{.Type}}\t{{.Reclaimable}}"}, reportTimeout);
    if (!output.succeeded()) {
        return std::nullopt;
    }
    std::int64_t total = 0;
    for (const auto line : nonEmptyPieces(output.out, '\n')) {
        const auto fields = nonEmptyPieces(line, '\t');
        // Rows that do not split into exactly two fields, and volume rows, are skipped, since the
        // prune keeps volumes.
        if (fields.size() != 2 || containsVolume(fields[0])) {
            continue;
        }
        total = saturatingAdd(total, parseDockerSize(fields[1]));
    }
    return total;
}

std::int64_t parseDockerSize(std::string_view text) {
    // Reads only the first space-delimited word, so "2.5GB (40%)" reads as "2.5GB"; blank text
    // gives 0.
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return 0;
    }
    std::string_view word = text.substr(start);
    word = word.substr(0, word.find(' '));

    for (const auto& [suffix, bytesPerUnit] : units) {
        // Order matters: "TB" is tried before "B", so "2.5TB" gives 2.5 × 1e12 instead of failing
        // on the number "2.5T".
        if (!word.ends_with(suffix)) {
            continue;
        }
        const std::string_view number = word.substr(0, word.size() - suffix.size());
        double value = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(),
                                                  value, std::chars_format::general);
        // An empty number or any leftover character makes the whole size 0, e.g. "MB" alone or
        // "1.5xMB".
        if (number.empty() || error != std::errc() || end != number.data() + number.size()) {
            return 0;
        }
        // Fractions of a byte are truncated toward zero: "1.5kB" gives 1500, "0.0004kB" gives 0.
        const double bytes = std::trunc(value * bytesPerUnit);
        // 2^63 is the first value a byte count cannot hold.
        if (!std::isfinite(bytes) || bytes >= 0x1p63 || bytes < -0x1p63) {
            return 0;
        }
        return static_cast<std::int64_t>(bytes);
    }
    // A word with no known unit, such as "12", gives 0.
    return 0;
}

JunkRuleResult docker(const JunkRule& rule, std::stop_token stop) {
    JunkRuleResult result{.rule = rule, .items = {}, .accessDenied = false};
    // Docker Desktop's logs where it keeps them, then where its Linux build does.
    std::vector<std::string> logFolders{
        paths::expanding("~/Library/Containers/com.docker.docker/Data/log")};
    // Each Linux location may expand to several folders, all of which are checked.
    for (const auto& location : rule.linuxLocations) {
        const auto found = folders(location);
        logFolders.insert(logFolders.end(), found.begin(), found.end());
    }
    for (const auto& logs : logFolders) {
        if (!paths::exists(logs)) {
            continue;
        }
        const std::int64_t size = FileWalker::allocatedSize(logs, stop);
        // A size equal to the 1 MiB threshold is not offered; only strictly larger ones are.
        if (size > threshold) {
            result.items.push_back(JunkItem{
                .url = logs,
                .name = "Docker Desktop logs",
                .detail = paths::abbreviatedPath(paths::parent(logs)),
                .size = size,
                .safety = Safety::safe,
                .ruleID = rule.id,
                .action = CleanAction::trash(),
                .modified = FileWalker::modificationDate(logs),
            });
        }
    }
    // A stop skips the Docker report, which may run until its time limit.
    if (stop.stop_requested()) {
        return result;
    }
    if (const auto tool = dockerCLI()) {
        const auto reclaimable = dockerReclaimable(*tool);
        // A failed report, or a total at or below the threshold, gives no prune item.
        if (reclaimable && *reclaimable > threshold) {
            result.items.push_back(JunkItem{
                .url = "/docker/prune",
                .name = "Unused images, stopped containers & build cache",
                .detail = "docker system prune --all · volumes are kept",
                .size = *reclaimable,
                .safety = Safety::review,
                .ruleID = rule.id,
                .action = CleanAction::dockerPrune(),
                .modified = std::nullopt,
            });
        }
    }
    return result;
}

} // namespace ferrow::JunkScanner
