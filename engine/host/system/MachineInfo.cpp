/*
 * Builds the machine description from files under the environment's roots, reading them anew at
 * each call. Each field comes from a fallback chain: firstNonEmpty takes the first candidate that
 * is not blank, shellVariable pulls unquoted values out of os-release style files, and
 * threeNumbers pads the version to three parts. A missing file leaves its field empty or at its
 * fallback instead of failing the whole description.
 */
#include "host/system/MachineInfo.h"

#include "core/Text.h"
#include "host/system/KernelFile.h"
#include "platform/Environment.h"

#include <optional>
#include <string_view>
#include <vector>

namespace ferrow {
namespace {

// The value of KEY=VALUE in an os-release style file, quotes and backslash escapes removed.
std::optional<std::string> shellVariable(const std::string& path, std::string_view key) {
    const auto text = readKernelFile(path, 64 * 1024);
    if (!text) {
        return std::nullopt;
    }
    for (const std::string_view untrimmed : lines(*text)) {
        const std::string_view line = trimmed(untrimmed);
        // The key must be followed directly by '=', so asking for NAME skips a NAME_ID=... line;
        // the first matching line wins.
        if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != '=') {
            continue;
        }
        std::string_view value = line.substr(key.size() + 1);
        // Quotes are dropped only when the same kind opens and closes the value, as in "Fedora" or
        // 'Arch'.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        std::string out;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // A backslash drops itself and keeps the next character, so \" gives a plain quote; a
            // lone backslash at the end is kept.
            if (value[i] == '\\' && i + 1 < value.size()) {
                ++i;
            }
            out.push_back(value[i]);
        }
        return out;
    }
    return std::nullopt;
}

std::string firstNonEmpty(const std::vector<std::optional<std::string>>& candidates) {
    for (const auto& candidate : candidates) {
        // Blank candidates count as missing, and the winner is returned trimmed; when all are
        // missing the result is empty.
        if (candidate && !trimmed(*candidate).empty()) {
            return std::string(trimmed(*candidate));
        }
    }
    return {};
}

std::string processorBrand(const std::string& procRoot) {
    const auto text = readKernelFile(procRoot + "/cpuinfo", 1024 * 1024);
    if (!text) {
        return {};
    }
    // The first "model name" line wins; key and value are trimmed because colonFields leaves them
    // as found.
    for (const auto& [key, value] : colonFields(*text)) {
        if (trimmed(key) == "model name") {
            return std::string(trimmed(value));
        }
    }
    return {};
}

// "12" gives "12.0.0", "22.04" gives "22.4.0": always three numbers.
std::string threeNumbers(std::string_view version) {
    std::vector<unsigned long long> numbers;
    while (!version.empty() && numbers.size() < 3) {
        const auto dot = std::min(version.find('.'), version.size());
        const auto part = parseUnsigned(version.substr(0, dot));
        if (!part) {
            break;
        }
        numbers.push_back(*part);
        // Skips the dot as well; the last part has none, and min keeps the cut inside the view.
        version.remove_prefix(std::min(dot + 1, version.size()));
    }
    numbers.resize(3, 0);
    return std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) + "." +
           std::to_string(numbers[2]);
}

} // namespace

std::string withoutTrademarks(std::string brand) {
    for (const std::string_view mark : {std::string_view("(R)"), std::string_view("(TM)")}) {
        // The search resumes where the removed mark was, so "A(R)(R)" loses both marks; spaces are
        // left alone, so "Core(TM) i7" becomes "Core i7".
        for (auto at = brand.find(mark); at != std::string::npos; at = brand.find(mark, at)) {
            brand.erase(at, mark.size());
        }
    }
    return brand;
}

MachineInfo MachineInfo::current() {
    const auto environment = platform::Environment::current();
    MachineInfo model;
    // Pretty host name first, then the host name, then the firmware's product name.
    model.name =
        firstNonEmpty({shellVariable(environment->etcRoot + "/machine-info", "PRETTY_HOSTNAME"),
                       readKernelLine(environment->etcRoot + "/hostname"),
                       readKernelLine(environment->sysRoot + "/class/dmi/id/product_name")});
    model.chip = withoutTrademarks(processorBrand(environment->procRoot));
    const std::string release = environment->etcRoot + "/os-release";
    const std::string system =
        firstNonEmpty({shellVariable(release, "NAME"), std::string("Linux")});
    const auto version = shellVariable(release, "VERSION_ID");
    // NAME="Ubuntu" and VERSION_ID="22.04" give "Ubuntu 22.4.0"; without VERSION_ID the version
    // reads 0.0.0.
    model.osVersion = system + " " + threeNumbers(version.value_or(""));
    return model;
}

} // namespace ferrow
