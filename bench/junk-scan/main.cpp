// Runs the real junk scan over a given home folder and prints what it found and how long it took.
//
//     bench-junk-scan HOME [--system-root DIR] [--runs N]
//
// The home stands in for the user's: HOME and the XDG folders point inside it, there are no other
// volumes, and the simulator and Docker tools are left out, so only the file rules are measured.
// System junk is read under DIR ("/Library/Caches" is DIR/Library/Caches) when one is given.
// Nothing is removed.
#include "core/ByteFormat.h"
#include "host/junk/JunkScanner.h"
#include "platform/Environment.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

int usage() {
    std::fprintf(stderr, "usage: bench-junk-scan HOME [--system-root DIR] [--runs N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    using namespace ferrow;
    std::string home;
    std::string systemRoot;
    int runs = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--system-root" && i + 1 < argc) {
            systemRoot = argv[++i];
        } else if (argument == "--runs" && i + 1 < argc) {
            runs = std::atoi(argv[++i]);
        } else if (home.empty() && !argument.starts_with("--")) {
            home = argument;
        } else {
            return usage();
        }
    }
    if (home.empty() || home.front() != '/' || runs < 1) {
        return usage();
    }

    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    platform::Environment environment = platform::Environment::fromProcess();
    environment.mountedVolumes = [] { return std::vector<std::string>{}; };
    environment.commands["xcrun"] = home + "/.no-xcrun";
    environment.dockerLocations = {};
    environment.systemLibraryRoot = systemRoot;
    platform::Environment::setCurrent(std::move(environment));

    JunkScanOptions options;
    options.includeSystem = !systemRoot.empty();
    for (int run = 1; run <= runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const auto results = JunkScanner::scan(options);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

        std::size_t items = 0;
        std::int64_t bytes = 0;
        for (const auto& result : results) {
            items += result.items.size();
            bytes += result.size();
            if (run == 1) {
                std::printf("  %-22s %7zu items %12lld bytes\n", result.id().c_str(),
                            result.items.size(), static_cast<long long>(result.size()));
            }
        }
        std::printf("run %d: %zu items, %lld bytes (%s), %.3f s\n", run, items,
                    static_cast<long long>(bytes), bytesString(bytes).c_str(), elapsed.count());
    }
    return 0;
}
