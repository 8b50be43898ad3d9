#include "host/updates/NetworkRoute.h"

#include "core/Text.h"
#include "host/system/KernelFile.h"

#include <exception>
#include <string_view>
#include <utility>
#include <vector>

namespace ferrow::updates {
namespace {

// Route flags of the kernel's tables.
constexpr unsigned long routeUp = 0x0001;
constexpr unsigned long routeRejected = 0x0200;

bool isUsable(std::string_view device, std::string_view flags) {
    unsigned long bits = 0;
    try {
        bits = std::stoul(std::string(flags), nullptr, 16);
    } catch (const std::exception&) {
        return false;
    }
    return device != "lo" && (bits & routeUp) != 0 && (bits & routeRejected) == 0;
}

// "Iface Destination Gateway Flags RefCnt Use Metric Mask ...", after a heading line.
bool hasIpv4Default(const std::string& table) {
    bool heading = true;
    for (const std::string_view line : lines(table)) {
        if (std::exchange(heading, false)) {
            continue;
        }
        const std::vector<std::string_view> fields = words(line);
        if (fields.size() >= 8 && fields[1] == "00000000" && fields[7] == "00000000" &&
            isUsable(fields[0], fields[3])) {
            return true;
        }
    }
    return false;
}

// "destination prefix-length source source-length next-hop metric refcount use flags device".
bool hasIpv6Default(const std::string& table) {
    for (const std::string_view line : lines(table)) {
        const std::vector<std::string_view> fields = words(line);
        if (fields.size() >= 10 && fields[0] == std::string(32, '0') && fields[1] == "00" &&
            isUsable(fields[9], fields[8])) {
            return true;
        }
    }
    return false;
}

} // namespace

bool hasDefaultRoute(const std::string& procRoot) {
    // Read as the kernel's other small files are: bounded, and never waiting on a pipe.
    return hasIpv4Default(readKernelFile(procRoot + "/net/route").value_or(std::string())) ||
           hasIpv6Default(readKernelFile(procRoot + "/net/ipv6_route").value_or(std::string()));
}

} // namespace ferrow::updates
