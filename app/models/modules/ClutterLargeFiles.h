#pragma once

#include "host/clutter/ClutterFile.h"
#include "host/trash/CleanRecord.h"
#include "models/engine/ClutterEngine.h"
#include "models/modules/ClutterTabPart.h"

#include <QFuture>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

namespace brimvale {

class Prefs;

// The Large & Old tab of My Clutter: large files and files not opened for long in the folders of
// the settings, and the kind the tab shows.
class ClutterLargeFiles final : public ClutterTabPart {
    Q_OBJECT
public:
    ClutterLargeFiles(std::shared_ptr<ClutterEngine> engine, const Prefs& prefs,
                      QObject* parent = nullptr);
    // Stops the scans and waits for the jobs under way.
    ~ClutterLargeFiles() override;

    const std::vector<ferrow::ClutterFile>& files() const { return files_; }
    // The kind the tab shows; none for every kind.
    const std::optional<ferrow::ClutterFile::Kind>& kindFilter() const { return kindFilter_; }
    // The total size of the files.
    std::int64_t total() const;
    // The files of the filtered kind, in stored order.
    std::vector<ferrow::ClutterFile> shownFiles() const;
    // What "Check All" adds and "Uncheck All" removes: the files shown.
    std::vector<std::string> checkableIDs() const;
    std::vector<std::string> allIDs() const { return checkableIDs(); }

    QFuture<void> scan() override;
    // Runs one scan as part of the task whose token is `stop`.
    QFuture<void> scanAndWait(std::stop_token stop);
    // Looks again in the background when the tab shows results and one of the places put back
    // lies in its folders (see ClutterModel::bringBack); a ready future otherwise.
    QFuture<void> bringBack(const std::vector<std::string>& places);
    // Drops the files at the paths gone.
    void drop(const std::set<std::string>& gone);

    void setKindFilter(std::optional<ferrow::ClutterFile::Kind> kind);

    void visitFiles(const std::function<void(const ferrow::ClutterFile&)>& visit) const override;
    bool listsNothing() const override { return files_.empty(); }

signals:
    void kindFilterChanged();

private:
    // Replaces the list and its unreadable folders, leaving the phase alone.
    void take(ferrow::LargeAndOldFiles found);

    std::shared_ptr<ClutterEngine> engine_;
    const Prefs& prefs_;
    std::vector<ferrow::ClutterFile> files_;
    std::optional<ferrow::ClutterFile::Kind> kindFilter_;
};

} // namespace brimvale
