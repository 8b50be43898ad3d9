// /proc/stat read twice by one sampler (the CPU share between two readings), then /proc/uptime.
// Parts: the first stat, the second stat, uptime.
#include "host/system/SystemSampler.h"
#include "support/FuzzInput.h"
#include "support/ScratchTree.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto files = fuzz::parts(fuzz::text(data, size), 3);
    const auto& tree = fuzz::ScratchTree::shared();
    ferrow::SystemSampler sampler;
    tree.put("proc/stat", files[0]);
    sampler.cpuUsage();
    tree.put("proc/stat", files.size() > 1 ? files[1] : files[0]);
    const double share = sampler.cpuUsage();
    if (!(share >= 0 && share <= 1)) {
        std::fprintf(stderr, "CPU share %g outside 0...1\n", share);
        std::abort();
    }
    tree.put("proc/uptime", files.size() > 2 ? std::optional(files[2]) : std::nullopt);
    ferrow::SystemSampler::uptime();
    return 0;
}
