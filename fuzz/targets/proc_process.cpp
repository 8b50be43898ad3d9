// The process folders under /proc: stat, status and cgroup of each process, read into the
// process table, the memory footprints and the running applications. Each part is one file: its
// path under /proc on the first line ("1234/stat"), its contents after.
#include "host/running/ProcessTable.h"
#include "host/running/RunningApplications.h"
#include "support/FuzzInput.h"
#include "support/ScratchTree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& tree = fuzz::ScratchTree::shared();
    tree.putTree("proc", fuzz::parts(fuzz::text(data, size), 16), 2);
    const auto table = ferrow::ProcessTable::read();
    for (const auto& process : table.processes()) {
        ferrow::processFootprint(tree.path("proc"), process.pid);
    }
    table.childrenByParent();
    ferrow::runningApplications(table);
    return 0;
}
