#pragma once

#include "host/readability/Readability.h"
#include "host/running/RunningAppStat.h"
#include "host/system/DiskInfo.h"
#include "host/system/MachineInfo.h"
#include "host/system/MemoryInfo.h"
#include "host/system/SystemSampler.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brimvale {

// Takes system snapshots for one owner, keeping the counters of its previous snapshot so CPU load
// and network rates are measured between two samples. One caller at a time.
class SystemSampling {
public:
    virtual ~SystemSampling() = default;
    virtual ferrow::SystemSampler::Sample sample() = 0;
};

// Measures the running applications for one owner, keeping each process's previous CPU time.
class RunningAppsSampling {
public:
    virtual ~RunningAppsSampling() = default;
    // Largest memory first.
    virtual std::vector<ferrow::RunningAppStat> sample() = 0;
};

// System figures the application state shows: the folders it cannot read, the startup volume, the
// machine's load and its running applications. The quick calls are made on the GUI thread; the
// samplers' work on a worker, one sample at a time.
class SystemEngine {
public:
    virtual ~SystemEngine() = default;
    // The folders the scans need that this user cannot read. Reads the disk: on a worker.
    virtual std::vector<ferrow::UnreadableFolder> unreadableFolders() = 0;
    virtual ferrow::DiskInfo disk(const std::string& path) = 0;

    // New samplers, each with counters of its own.
    virtual std::unique_ptr<SystemSampling> systemSampler() = 0;
    virtual std::unique_ptr<RunningAppsSampling> runningAppsSampler() = 0;
    // The memory in use now, in bytes.
    virtual std::int64_t usedMemory() = 0;
    // Asks the sampled application to quit, or ends it at once; reaches only that very process.
    // False when it is gone or the signal could not be sent.
    virtual bool quit(const ferrow::RunningAppStat& app, bool force) = 0;
    // The machine's name, processor and system version.
    virtual ferrow::MachineInfo machine() = 0;

    // The identifier this application runs under, so its own row is never offered for quitting.
    static const std::optional<std::string>& ownAppID();

    // Calls the engine.
    static std::shared_ptr<SystemEngine> standard();
};

} // namespace brimvale
