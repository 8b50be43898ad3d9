#pragma once

#include "core/ScanProgress.h"
#include "host/spacelens/SpaceNode.h"

#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>

namespace brimvale {

// The folder-size tree of Space Lens. A blocking call, run on a worker.
class LensEngine {
public:
    virtual ~LensEngine() = default;
    // None when the folder cannot be read.
    virtual std::shared_ptr<ferrow::SpaceNode> scan(const std::string& root,
                                                    std::int64_t keepThreshold, int maxChildren,
                                                    const ferrow::ProgressHandler& progress,
                                                    std::stop_token stop) = 0;

    // Calls the engine.
    static std::shared_ptr<LensEngine> standard();
};

} // namespace brimvale
