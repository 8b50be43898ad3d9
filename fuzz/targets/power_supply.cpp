// The batteries and mains supplies under /sys/class/power_supply. Each part is one attribute
// file: its path under power_supply on the first line ("BAT0/energy_now"), its contents after.
#include "host/system/BatteryInfo.h"
#include "support/FuzzInput.h"
#include "support/ScratchTree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ScratchTree::shared().putTree("sys/class/power_supply",
                                        fuzz::parts(fuzz::text(data, size), 24), 2);
    if (const auto battery = ferrow::BatteryInfo::current()) {
        battery->health();
    }
    return 0;
}
