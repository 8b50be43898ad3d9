#include "models/engine/LensEngine.h"

#include "host/spacelens/SpaceLensScanner.h"

namespace brimvale {
namespace {

class StandardLensEngine final : public LensEngine {
public:
    std::shared_ptr<ferrow::SpaceNode> scan(const std::string& root, std::int64_t keepThreshold,
                                            int maxChildren,
                                            const ferrow::ProgressHandler& progress,
                                            std::stop_token stop) override {
        return ferrow::SpaceLensScanner::scan(root, keepThreshold, maxChildren, progress,
                                              std::move(stop));
    }
};

} // namespace

std::shared_ptr<LensEngine> LensEngine::standard() {
    return std::make_shared<StandardLensEngine>();
}

} // namespace brimvale
