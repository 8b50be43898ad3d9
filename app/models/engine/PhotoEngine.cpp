#include "models/engine/PhotoEngine.h"

#include "host/photos/PhotoLibraryScanner.h"
#include "host/trash/Trasher.h"
#include "platform/photolib/FolderPhotoLibrary.h"

#include <QString>

#include <exception>

namespace brimvale {
namespace {

class StandardPhotoEngine final : public PhotoEngine {
public:
    ferrow::platform::PhotoAuthorizationStatus authorization() override {
        return ferrow::PhotoLibraryScanner::authorization();
    }
    bool requestAccess() override { return ferrow::PhotoLibraryScanner::requestAccess(); }
    ferrow::PhotoScanResult scan(const ferrow::PhotoScanOptions& options,
                                 const ferrow::ProgressHandler& progress,
                                 std::stop_token stop) override {
        return ferrow::PhotoLibraryScanner().scan(options, progress, std::move(stop));
    }
    Result<std::monostate> deleteAssets(const std::vector<std::string>& identifiers) override {
        try {
            ferrow::PhotoLibraryScanner::deleteAssets(identifiers);
            return std::monostate{};
        } catch (const ferrow::platform::PhotoLibraryError& error) {
            return Failure{QString::fromStdString(error.description())};
        } catch (const std::exception& error) {
            return Failure{QString::fromStdString(ferrow::Trasher::describe(error))};
        }
    }
};

} // namespace

std::shared_ptr<PhotoEngine> PhotoEngine::standard() {
    return std::make_shared<StandardPhotoEngine>();
}

} // namespace brimvale
