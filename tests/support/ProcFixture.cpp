/*
 * Writes one fake process as a folder named by its pid under procRoot, in the text formats of the
 * kernel's per-process files, so code reading a proc-like tree can be pointed at it.
 */
#include "support/ProcFixture.h"

#include "support/TempDir.h"

#include <unistd.h>

namespace ferrow::testsupport {

void writeFakeProcess(const std::string& procRoot, const FakeProcess& process) {
    const std::string folder = procRoot + "/" + std::to_string(process.pid);
    // In the stat line, userTicks and systemTicks land in fields 14 and 15 and startTime in field
    // 22.
    makeDirs(folder);
    // Fields 3 to 22 of the stat file, then a few more as the kernel writes them.
    writeFile(folder + "/stat",
              std::to_string(process.pid) + " (" + process.name + ") " + process.state + " " +
                  std::to_string(process.parent) + " " + std::to_string(process.group) +
                  " 1 0 -1 4194304 100 0 0 0 " + std::to_string(process.userTicks) + " " +
                  std::to_string(process.systemTicks) + " 0 0 20 0 1 0 " +
                  std::to_string(process.startTime) +
                  " 10000000 250 18446744073709551615 1 1 0 0 0 0 0 0 0 0 0 0 17 3 0 0\n");
    // Only the anonymous, shared and swap sizes come from the process; VmRSS and RssFile are
    // fixed.
    writeFile(folder + "/status", "Name:\t" + process.name + "\nState:\t" + process.state +
                                      " (sleeping)\nVmRSS:\t  99999 kB\nRssAnon:\t " +
                                      std::to_string(process.anonymousKiB) +
                                      " kB\nRssFile:\t   5000 kB\nRssShmem:\t " +
                                      std::to_string(process.sharedKiB) + " kB\nVmSwap:\t " +
                                      std::to_string(process.swapKiB) + " kB\nThreads:\t1\n");
    // A single unified-hierarchy line, as cgroup v2 writes it.
    writeFile(folder + "/cgroup", "0::" + process.cgroup + "\n");
    // Optional files and the exe link are made only when their text is set.
    if (!process.environ.empty()) {
        writeFile(folder + "/environ", process.environ);
    }
    if (!process.commandLine.empty()) {
        writeFile(folder + "/cmdline", process.commandLine);
    }
    if (!process.executable.empty()) {
        ::symlink(process.executable.c_str(), (folder + "/exe").c_str());
    }
}

} // namespace ferrow::testsupport
