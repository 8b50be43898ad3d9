#pragma once

#include <string>

namespace ferrow {

// A description of the computer: its name, its processor and the operating system's version.
struct MachineInfo {
    std::string name;      // the pretty host name, else the host name, else the product name
    std::string chip;      // the processor's brand text without "(R)" and "(TM)"
    std::string osVersion; // the system's name followed by three version numbers

    bool operator==(const MachineInfo&) const = default;

    // Read anew from the environment's /etc, /proc and /sys at every call.
    static MachineInfo current();
};

// `brand` with every "(R)" and "(TM)" removed; nothing else changes.
std::string withoutTrademarks(std::string brand);

} // namespace ferrow
