#pragma once

#include "host/system/DiskInfo.h"

#include <memory>
#include <string>

namespace brimvale {

// System figures the application state shows: Full Disk Access and the startup volume. Quick
// calls, made on the GUI thread.
class SystemEngine {
public:
    virtual ~SystemEngine() = default;
    virtual bool hasFullDiskAccess() = 0;
    virtual ferrow::DiskInfo disk(const std::string& path) = 0;

    // Calls the engine.
    static std::shared_ptr<SystemEngine> standard();
};

} // namespace brimvale
