/*
 * Lists the large cloud-drive files downloaded to this computer for the iCloud tab. scan restarts
 * the part's task and runs the engine's finder with that stop token, then replaces files_ and ends
 * the scan with nothing checked. drop and visitFiles let the owning model remove evicted or
 * trashed paths and walk the list.
 */
#include "models/modules/ClutterCloudFiles.h"

namespace brimvale {

ClutterCloudFiles::ClutterCloudFiles(std::shared_ptr<ClutterEngine> engine, QObject* parent)
    : ClutterTabPart(parent), engine_(std::move(engine)) {}

ClutterCloudFiles::~ClutterCloudFiles() {
    finish();
}

QFuture<void> ClutterCloudFiles::scan() {
    std::stop_token stop = task().restart();
    // The job captures a copy of the engine pointer rather than reading engine_ through this from
    // the job.
    auto engine = engine_;
    QFuture<void> done = runScan<Handed<std::vector<ferrow::ClutterFile>>>(
        continuations(), std::move(stop), phaseAccess(),
        [engine](const ferrow::ProgressHandler&, std::stop_token token) {
            // The progress handler goes unused; the phase set below stands in for progress. Files
            // under minimumSize (10'485'760 bytes) are left out.
            return Handed(engine->downloadedFiles(minimumSize, std::move(token)));
        },
        [this](Handed<std::vector<ferrow::ClutterFile>> found) {
            replaceList(files_, std::move(found.value));
            // An empty list: unlike the Duplicates tab, this scan checks no file.
            endScan({});
        });
    // The finder reports nothing of its own, so the phase says what runs from the start.
    if (phase().isScanning()) {
        setPhase(Phase::scanning(
            ferrow::ScanProgress{std::nullopt, tr("Reading iCloud Drive").toStdString()}));
    }
    return done;
}

void ClutterCloudFiles::drop(const std::set<std::string>& gone) {
    replaceList(files_, without(files_, gone));
}

void ClutterCloudFiles::visitFiles(
    const std::function<void(const ferrow::ClutterFile&)>& visit) const {
    for (const auto& file : files_) {
        visit(file);
    }
}

} // namespace brimvale
