#pragma once

#include "host/clutter/ClutterFile.h"
#include "host/clutter/DuplicateSet.h"
#include "models/Phase.h"
#include "models/engine/EngineServices.h"

#include <QObject>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace brimvale {

class Prefs;

// The My Clutter module: large and old files, duplicate files and downloaded cloud-drive files,
// with one set of checked files for the three tabs.
class ClutterModel final : public QObject {
    Q_OBJECT
public:
    ClutterModel(EngineServices engines, const Prefs& prefs, QObject* parent = nullptr);

    const Phase& largePhase() const { return largePhase_; }
    const Phase& duplicatePhase() const { return duplicatePhase_; }
    const Phase& icloudPhase() const { return icloudPhase_; }
    const std::vector<ferrow::ClutterFile>& largeFiles() const { return largeFiles_; }
    const std::vector<ferrow::DuplicateSet>& duplicates() const { return duplicates_; }
    const std::vector<ferrow::ClutterFile>& icloudFiles() const { return icloudFiles_; }
    const std::set<std::string>& selected() const { return selected_; }

    // The total size of the large and old files.
    std::int64_t largeTotal() const;

signals:
    void largePhaseChanged();
    void duplicatePhaseChanged();
    void icloudPhaseChanged();
    void largeFilesChanged();
    void duplicatesChanged();
    void icloudFilesChanged();
    void selectedChanged();

private:
    EngineServices engines_;
    const Prefs& prefs_;
    Phase largePhase_ = Phase::idle();
    Phase duplicatePhase_ = Phase::idle();
    Phase icloudPhase_ = Phase::idle();
    std::vector<ferrow::ClutterFile> largeFiles_;
    std::vector<ferrow::DuplicateSet> duplicates_;
    std::vector<ferrow::ClutterFile> icloudFiles_;
    std::set<std::string> selected_;
};

} // namespace brimvale
