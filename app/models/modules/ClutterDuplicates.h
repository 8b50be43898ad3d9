#pragma once

#include "host/clutter/DuplicateSet.h"
#include "models/engine/ClutterEngine.h"
#include "models/modules/ClutterTabPart.h"

#include <QFuture>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace brimvale {

class Prefs;

// The Duplicates tab of My Clutter: sets of identical files in the folders the user chose, the
// oldest copy of each kept. A scan checks every copy but the kept one.
class ClutterDuplicates final : public ClutterTabPart {
    Q_OBJECT
public:
    // The smallest file compared.
    static constexpr std::int64_t minimumSize = 1'048'576;

    ClutterDuplicates(std::shared_ptr<ClutterEngine> engine, const Prefs& prefs,
                      QObject* parent = nullptr);
    // Stops the scans and waits for the jobs under way.
    ~ClutterDuplicates() override;

    const std::vector<ferrow::DuplicateSet>& sets() const { return sets_; }
    // The folders compared.
    const std::vector<std::string>& roots() const { return roots_; }
    // The space the extra copies of every set take.
    std::int64_t total() const;
    // What "Check All" adds: every copy but the kept one of each set.
    std::vector<std::string> checkableIDs() const;
    // What "Uncheck All" removes: every copy, the kept ones included.
    std::vector<std::string> allIDs() const;

    QFuture<void> scan() override;
    // Looks again in the background when the tab shows results and one of the places put back
    // meets its folders (see ClutterModel::bringBack); a ready future otherwise.
    QFuture<void> bringBack(const std::vector<std::string>& places);
    // Drops the files at the paths gone, and the sets left with fewer than two copies.
    void drop(const std::set<std::string>& gone);

    void setRoots(std::vector<std::string> roots);

    void visitFiles(const std::function<void(const ferrow::ClutterFile&)>& visit) const override;
    bool listsNothing() const override { return sets_.empty(); }

signals:
    void rootsChanged();

private:
    // Replaces the sets and their unreadable folders, leaving the phase alone.
    void take(ferrow::DuplicateSearch found);

    std::shared_ptr<ClutterEngine> engine_;
    const Prefs& prefs_;
    std::vector<ferrow::DuplicateSet> sets_;
    std::vector<std::string> roots_;
};

} // namespace brimvale
