/*
 * Declares the clutter interface that the models reach through the engine bundle. Each blocking
 * method takes a stop token and, where the engine reports progress, a handler. `standard()` builds
 * the real implementation behind a shared pointer.
 */
#pragma once

#include "core/ScanProgress.h"
#include "host/clutter/ClutterFile.h"
#include "host/clutter/ClutterOptions.h"
#include "host/clutter/ClutterScanner.h"
#include "host/clutter/DuplicateFinder.h"
#include "host/clutter/DuplicateSet.h"
#include "host/trash/CleanOutcome.h"

#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

namespace brimvale {

// The three finders of My Clutter and the removal of local cloud-drive copies. Blocking calls,
// run on a worker.
class ClutterEngine {
public:
    // Virtual so that a fake held through the shared pointer is destroyed as its own type.
    virtual ~ClutterEngine() = default;
    virtual ferrow::LargeAndOldFiles largeAndOld(const ferrow::ClutterOptions& options,
                                                 const ferrow::ProgressHandler& progress,
                                                 std::stop_token stop) = 0;
    // The duplicate search takes its roots, size floor and exclusions from the caller; no defaults
    // are set here.
    virtual ferrow::DuplicateSearch duplicates(const std::vector<std::string>& roots,
                                               std::int64_t minimumSize,
                                               const std::vector<std::string>& exclusions,
                                               const ferrow::ProgressHandler& progress,
                                               std::stop_token stop) = 0;
    // Takes no progress handler: the caller gets only the finished list, though the stop token can
    // still end the search early.
    virtual std::vector<ferrow::ClutterFile> downloadedFiles(std::int64_t minimumSize,
                                                             std::stop_token stop) = 0;
    virtual ferrow::CleanOutcome evict(const std::vector<ferrow::ClutterFile>& files) = 0;

    // Calls the engine.
    static std::shared_ptr<ClutterEngine> standard();
};

} // namespace brimvale
