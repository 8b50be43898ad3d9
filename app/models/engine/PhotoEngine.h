#pragma once

#include "core/ScanProgress.h"
#include "core/photos/PhotoScanOptions.h"
#include "core/photos/PhotoScanResult.h"
#include "models/kit/Result.h"
#include "platform/photolib/PhotoAuthorization.h"

#include <memory>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

namespace brimvale {

// The photo library: its access, its analysis and deleting assets. Tests drive the Photos model
// with a fake here, since the library, its access prompt and its confirmation are the platform's.
class PhotoEngine {
public:
    virtual ~PhotoEngine() = default;
    // The current access; asks nothing.
    virtual ferrow::platform::PhotoAuthorizationStatus authorization() = 0;
    // Asks for access (may block on a prompt); true for full or limited access.
    virtual bool requestAccess() = 0;
    virtual ferrow::PhotoScanResult scan(const ferrow::PhotoScanOptions& options,
                                         const ferrow::ProgressHandler& progress,
                                         std::stop_token stop) = 0;
    // All or nothing; the failure carries the library's text.
    virtual Result<std::monostate> deleteAssets(const std::vector<std::string>& identifiers) = 0;

    // Calls the engine.
    static std::shared_ptr<PhotoEngine> standard();
};

} // namespace brimvale
