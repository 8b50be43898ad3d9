#include "models/engine/SystemEngine.h"

#include "host/system/Permissions.h"

namespace brimvale {
namespace {

class StandardSystemEngine final : public SystemEngine {
public:
    bool hasFullDiskAccess() override { return ferrow::Permissions::hasFullDiskAccess(); }
    ferrow::DiskInfo disk(const std::string& path) override {
        return ferrow::DiskInfo::current(path);
    }
};

} // namespace

std::shared_ptr<SystemEngine> SystemEngine::standard() {
    return std::make_shared<StandardSystemEngine>();
}

} // namespace brimvale
