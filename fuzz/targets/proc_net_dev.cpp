// /proc/net/dev read twice by one sampler (the rates between two readings). Parts: the first
// reading, the second.
#include "host/system/SystemSampler.h"
#include "support/FuzzInput.h"
#include "support/ScratchTree.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto files = fuzz::parts(fuzz::text(data, size), 2);
    const auto& tree = fuzz::ScratchTree::shared();
    ferrow::SystemSampler sampler;
    tree.put("proc/net/dev", files[0]);
    sampler.network();
    tree.put("proc/net/dev", files.size() > 1 ? files[1] : files[0]);
    const auto [down, up] = sampler.network();
    if (!(down >= 0 && up >= 0 && std::isfinite(down) && std::isfinite(up))) {
        std::fprintf(stderr, "network rates out of range: %g down, %g up\n", down, up);
        std::abort();
    }
    return 0;
}
