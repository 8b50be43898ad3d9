#pragma once

#include "core/ScanProgress.h"
#include "host/junk/JunkItem.h"
#include "host/junk/JunkRuleResult.h"
#include "host/junk/JunkScanOptions.h"
#include "host/trash/CleanOutcome.h"

#include <memory>
#include <stop_token>
#include <string>
#include <vector>

namespace brimvale {

// The junk scan and clean as the Cleanup model and the Smart Scan use them. Blocking calls, run
// on a worker.
class JunkEngine {
public:
    virtual ~JunkEngine() = default;
    virtual std::vector<ferrow::JunkRuleResult> scan(const ferrow::JunkScanOptions& options,
                                                     const ferrow::ProgressHandler& progress,
                                                     std::stop_token stop) = 0;
    virtual ferrow::CleanOutcome clean(const std::vector<ferrow::JunkItem>& items,
                                       const std::string& title) = 0;

    // Calls the engine.
    static std::shared_ptr<JunkEngine> standard();
};

} // namespace brimvale
