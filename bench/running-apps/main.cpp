// Measures the process listing, RunningAppsSampler::sample() and the whole sampling tick of the
// running-applications view (the applications, then the machine's CPU and memory, as
// RunningAppsMonitor takes them) on the real /proc.
// Before measuring it starts sleeping processes under a throw-away application bundle until the
// machine has at least 500 processes, so the sample walks a realistic number of them and one
// large application tree.
#include "host/running/ProcessTable.h"
#include "host/running/RunningAppsSampler.h"
#include "host/system/SystemSampler.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr std::size_t targetProcesses = 500;

struct Population {
    std::filesystem::path folder;
    std::vector<pid_t> roots;

    Population() {
        const std::size_t present = ferrow::ProcessTable::read().processes().size();
        const std::size_t missing = present < targetProcesses ? targetProcesses - present : 0;
        char pattern[] = "/tmp/bench-running-apps-XXXXXX";
        folder = ::mkdtemp(pattern);
        const auto bundle = folder / "Busy.app/Contents";
        std::filesystem::create_directories(bundle / "MacOS");
        std::ofstream(bundle / "Info.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>CFBundleIdentifier</key><string>org.example.busy</string>"
               "<key>CFBundleName</key><string>Busy</string></dict></plist>\n";
        const auto shell = bundle / "MacOS/Busy";
        std::filesystem::copy_file("/bin/sh", shell);
        // Each application runs up to 300 sleepers, well inside the tree cap.
        for (std::size_t left = missing; left > 0;) {
            const std::size_t count = std::min<std::size_t>(left, 300);
            left -= count;
            const std::string script = "i=0; while [ $i -lt " + std::to_string(count) +
                                       " ]; do /bin/sleep 600 & i=$((i+1)); done; wait";
            std::string exe = shell.string(), dashC = "-c";
            std::string text = script;
            char* argv[] = {exe.data(), dashC.data(), text.data(), nullptr};
            pid_t pid = 0;
            if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) == 0) {
                roots.push_back(pid);
            }
        }
        // Let the shells start their sleepers.
        for (int i = 0; i < 200; ++i) {
            if (ferrow::ProcessTable::read().processes().size() >= targetProcesses) {
                break;
            }
            ::usleep(20'000);
        }
    }

    ~Population() {
        const auto children = ferrow::ProcessTable::read().childrenByParent();
        for (const pid_t root : roots) {
            for (const pid_t pid : ferrow::RunningAppsSampler::tree(root, children)) {
                ::kill(pid, SIGKILL);
            }
            ::waitpid(root, nullptr, 0);
        }
        std::filesystem::remove_all(folder);
    }
};

void BM_ReadProcessTable(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ferrow::ProcessTable::read());
    }
    state.counters["processes"] =
        static_cast<double>(ferrow::ProcessTable::read().processes().size());
}

void BM_Sample(benchmark::State& state) {
    ferrow::RunningAppsSampler sampler;
    std::size_t apps = 0;
    for (auto _ : state) {
        apps = sampler.sample().size();
    }
    state.counters["apps"] = static_cast<double>(apps);
    state.counters["processes"] =
        static_cast<double>(ferrow::ProcessTable::read().processes().size());
}

// One tick of the running-applications view: what its worker runs every two seconds.
void BM_Tick(benchmark::State& state) {
    ferrow::RunningAppsSampler apps;
    ferrow::SystemSampler system;
    for (auto _ : state) {
        benchmark::DoNotOptimize(apps.sample());
        benchmark::DoNotOptimize(system.sample());
    }
    state.counters["processes"] =
        static_cast<double>(ferrow::ProcessTable::read().processes().size());
}

BENCHMARK(BM_ReadProcessTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tick)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const Population population;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
