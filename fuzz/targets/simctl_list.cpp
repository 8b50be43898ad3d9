// The simulator tool's device list ("simctl list devices -j"), and the identifiers and runtime
// names the simulators rule takes from it.
#include "host/junk/Simulators.h"
#include "support/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace scanner = ferrow::JunkScanner;
    if (const auto list = scanner::parseSimctlList(fuzz::text(data, size))) {
        for (const auto& [runtime, devices] : list->devices) {
            scanner::runtimeLabel(runtime);
            for (const auto& device : devices) {
                scanner::isSimulatorUDID(device.udid);
            }
        }
    }
    return 0;
}
