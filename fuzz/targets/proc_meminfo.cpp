// /proc/meminfo and /proc/pressure/memory. Parts: meminfo, pressure.
#include "host/system/MemoryInfo.h"
#include "support/FuzzInput.h"
#include "support/ScratchTree.h"

#include <cstdio>
#include <cstdlib>

// Runs the memory reader on fuzzed files and aborts, which the fuzzer records as a crash, whenever
// the figures come back out of range.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto files = fuzz::parts(fuzz::text(data, size), 2);
    const auto& tree = fuzz::ScratchTree::shared();
    tree.put("proc/meminfo", files[0]);
    tree.put("proc/pressure/memory", files.size() > 1 ? std::optional(files[1]) : std::nullopt);
    const auto memory = ferrow::MemoryInfo::current();
    // Any result with 0 ≤ used ≤ total passes, whatever the files held; for example, used 5 of
    // total 3 aborts, and so does a negative total.
    if (memory.total < 0 || memory.used < 0 || memory.used > memory.total) {
        std::fprintf(stderr, "memory figures out of range: used %lld of %lld\n",
                     static_cast<long long>(memory.used), static_cast<long long>(memory.total));
        std::abort();
    }
    return 0;
}
