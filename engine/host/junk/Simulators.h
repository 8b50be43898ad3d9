#pragma once

#include "host/junk/JunkRule.h"
#include "host/junk/JunkRuleResult.h"

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ferrow::JunkScanner {

// The device list that "xcrun simctl list devices -j" prints, as far as the simulators rule reads
// it.
struct SimctlList {
    struct Device {
        std::string udid;
        std::string name;
        std::optional<bool> isAvailable;
        std::optional<std::string> dataPath;
        std::optional<std::string> availabilityError;
    };
    // Runtime identifier ("com.apple.CoreSimulator.SimRuntime.iOS-17-0") and its devices, in the
    // order the listing gives them.
    std::vector<std::pair<std::string, std::vector<Device>>> devices;
};

// Reads the listing strictly: output that is not a JSON object, a missing "devices", "udid" or
// "name", or any value of the wrong type makes the whole listing unreadable (nothing). Other keys
// are ignored; a null optional value counts as absent.
std::optional<SimctlList> parseSimctlList(std::string_view json);

// Whether the text is a simulator identifier in UUID form (8-4-4-4-12 hexadecimal digits). Only
// such an identifier may reach a simulator command or a path: the tool reads words such as "all"
// or "unavailable" in its place as many devices at once.
bool isSimulatorUDID(std::string_view udid);

// The short label of a runtime identifier: its last "."-separated component with every "-" made a
// blank ("com.apple.CoreSimulator.SimRuntime.iOS-17-0" gives "iOS 17 0").
std::string runtimeLabel(std::string_view runtime);

// The simulators that the simulator service marks as unavailable, each with the size of its data
// folder, removed with the simulator tool. Blocks while the listing command runs (at most 30
// seconds). A missing tool, a failed command or an unreadable listing find nothing; the result is
// never marked as refused.
JunkRuleResult simulators(const JunkRule& rule, std::stop_token stop = {});

} // namespace ferrow::JunkScanner
