// The machine's description: /proc/cpuinfo, /etc/os-release, /etc/machine-info, /etc/hostname and
// the DMI product name. Parts in that order.
#include "host/system/MachineInfo.h"
#include "support/FuzzInput.h"
#include "support/ScratchTree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto files = fuzz::parts(fuzz::text(data, size), 5);
    const auto& tree = fuzz::ScratchTree::shared();
    const char* paths[] = {"proc/cpuinfo", "etc/os-release", "etc/machine-info", "etc/hostname",
                           "sys/class/dmi/id/product_name"};
    for (std::size_t i = 0; i < std::size(paths); ++i) {
        tree.put(paths[i], i < files.size() ? std::optional(files[i]) : std::nullopt);
    }
    ferrow::MachineInfo::current();
    return 0;
}
