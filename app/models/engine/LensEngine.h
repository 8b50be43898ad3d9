#pragma once

#include "core/ScanProgress.h"
#include "host/spacelens/SpaceNode.h"

#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>

namespace brimvale {

// The folder-size tree of Space Lens and the folders it maps.
class LensEngine {
public:
    virtual ~LensEngine() = default;
    // The tree of `root`; none when the folder cannot be read. A blocking call, run on a worker.
    virtual std::shared_ptr<ferrow::SpaceNode> scan(const std::string& root,
                                                    std::int64_t keepThreshold, int maxChildren,
                                                    const ferrow::ProgressHandler& progress,
                                                    std::stop_token stop) = 0;
    // The allocated bytes of a file, or of everything inside a folder; 0 when nothing is there.
    // A blocking call, run on a worker.
    virtual std::int64_t allocatedSize(const std::string& path);
    // The user's home folder.
    virtual std::string homeFolder() = 0;
    // The folder standing for the startup disk.
    virtual std::string diskFolder() = 0;
    // The name of the volume mounted at `diskFolder()`: its label, or its mount path when it has
    // none. A quick call, made on the GUI thread.
    virtual std::string diskName() = 0;

    // Calls the engine.
    static std::shared_ptr<LensEngine> standard();
};

} // namespace brimvale
