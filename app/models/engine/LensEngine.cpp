/*
 * Gives Space Lens its real engine. The tree scan is forwarded to the space-lens scanner, and the
 * home folder comes from the path helpers. The startup disk is fixed as the root mount, and Qt's
 * storage info supplies its display name. `allocatedSize` is defined on the base class, so fakes
 * inherit the file walker unless they override it.
 */
#include "models/engine/LensEngine.h"

#include "host/spacelens/SpaceLensScanner.h"
#include "host/walker/FileWalker.h"
#include "platform/HomePaths.h"

#include <QStorageInfo>
#include <QString>

namespace brimvale {
namespace {

const std::string startupDisk = "/";

class StandardLensEngine final : public LensEngine {
public:
    std::shared_ptr<ferrow::SpaceNode> scan(const std::string& root, std::int64_t keepThreshold,
                                            int maxChildren,
                                            const ferrow::ProgressHandler& progress,
                                            std::stop_token stop) override {
        return ferrow::SpaceLensScanner::scan(root, keepThreshold, maxChildren, progress,
                                              std::move(stop));
    }

    std::string homeFolder() override { return ferrow::paths::home(); }

    std::string diskFolder() override { return startupDisk; }

    std::string diskName() override {
        const QStorageInfo volume(QString::fromStdString(startupDisk));
        const QString label = volume.isValid() ? volume.name() : QString();
        // A volume that cannot be read and a volume with an empty label both fall back to "/" as
        // the name.
        return label.isEmpty() ? startupDisk : label.toStdString();
    }
};

} // namespace

std::int64_t LensEngine::allocatedSize(const std::string& path) {
    return ferrow::FileWalker::allocatedSize(path);
}

std::shared_ptr<LensEngine> LensEngine::standard() {
    return std::make_shared<StandardLensEngine>();
}

} // namespace brimvale
