/*
 * Forwards the junk interface to the junk scanner's static scan and clean and keeps no state, so
 * the models reach that code through a pointer that tests can replace.
 */
#include "models/engine/JunkEngine.h"

#include "host/junk/JunkScanner.h"

namespace brimvale {
namespace {

class StandardJunkEngine final : public JunkEngine {
public:
    std::vector<ferrow::JunkRuleResult> scan(const ferrow::JunkScanOptions& options,
                                             const ferrow::ProgressHandler& progress,
                                             std::stop_token stop) override {
        return ferrow::JunkScanner::scan(options, progress, std::move(stop));
    }
    ferrow::CleanOutcome clean(const std::vector<ferrow::JunkItem>& items,
                               const std::string& title) override {
        // The title is handed to the scanner's clean unchanged, together with the items.
        return ferrow::JunkScanner::clean(items, title);
    }
};

} // namespace

std::shared_ptr<JunkEngine> JunkEngine::standard() {
    return std::make_shared<StandardJunkEngine>();
}

} // namespace brimvale
