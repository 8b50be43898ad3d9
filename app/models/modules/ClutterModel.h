#pragma once

#include "host/clutter/ClutterFile.h"
#include "host/clutter/DuplicateSet.h"
#include "host/readability/Readability.h"
#include "host/trash/CleanOutcome.h"
#include "host/trash/CleanRecord.h"
#include "models/LastCopyGuard.h"
#include "models/Phase.h"
#include "models/engine/EngineServices.h"
#include "models/kit/Continuations.h"
#include "models/kit/TaskSlot.h"

#include <QFuture>
#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

namespace brimvale {

class Prefs;

// The My Clutter module: large and old files, duplicate files and downloaded cloud-drive files,
// with one set of checked files for the three tabs.
class ClutterModel final : public QObject {
    Q_OBJECT
public:
    enum class Tab { large, duplicates, icloud };
    static constexpr std::array<Tab, 3> allTabs{Tab::large, Tab::duplicates, Tab::icloud};
    // The tabs offered on this computer: the cloud drive's only where a provider keeps
    // downloaded copies here.
    static std::vector<Tab> shownTabs();
    // The tab's segment label, also the end of its removal's history title.
    static QString label(Tab tab);
    // The history title of a move to the Trash from the tab.
    static std::string historyTitle(Tab tab);

    // The smallest duplicate compared and the smallest downloaded file listed.
    static constexpr std::int64_t duplicateMinimumSize = 1'048'576;
    static constexpr std::int64_t downloadMinimumSize = 10'485'760;

    ClutterModel(EngineServices engines, const Prefs& prefs, QObject* parent = nullptr);
    // Stops the scans and waits for the jobs under way.
    ~ClutterModel() override;

    Tab tab() const { return tab_; }
    const Phase& largePhase() const { return largePhase_; }
    const Phase& duplicatePhase() const { return duplicatePhase_; }
    const Phase& icloudPhase() const { return icloudPhase_; }
    const Phase& phase(Tab tab) const;
    const std::vector<ferrow::ClutterFile>& largeFiles() const { return largeFiles_; }
    const std::vector<ferrow::DuplicateSet>& duplicates() const { return duplicates_; }
    const std::vector<ferrow::ClutterFile>& icloudFiles() const { return icloudFiles_; }
    // The folders the tab's last scan entered and could not read (none on the cloud tab): what
    // they hold is missing from its list.
    const std::vector<ferrow::UnreadableFolder>& unreadable(Tab tab) const;
    // The checked files by path, one set for the three tabs.
    const std::set<std::string>& selected() const { return selected_; }
    // The kind the Large & Old tab shows; none for every kind.
    const std::optional<ferrow::ClutterFile::Kind>& kindFilter() const { return kindFilter_; }
    // The folders the duplicate finder compares.
    const std::vector<std::string>& duplicateRoots() const { return duplicateRoots_; }
    // True while a removal of this module runs.
    bool isRemoving() const { return removing_ > 0; }

    // The total size of the large and old files.
    std::int64_t largeTotal() const;
    // The space the extra copies of every duplicate set take.
    std::int64_t duplicateTotal() const;
    // The large and old files of the filtered kind, in stored order.
    std::vector<ferrow::ClutterFile> shownLargeFiles() const;

    // The tab's checked files in list order (every kind on Large & Old; keepers included on
    // Duplicates).
    std::vector<ferrow::ClutterFile> selectedFiles(Tab tab) const;
    // What "Check All" adds on the tab.
    std::vector<std::string> checkableIDs(Tab tab) const;
    // What "Uncheck All" removes on the tab.
    std::vector<std::string> allIDs(Tab tab) const;

    // Each starts the tab's scan, stopping the tab's scan before; the future finishes when the
    // results are stored or dropped.
    QFuture<void> scanLarge();
    QFuture<void> scanDuplicates();
    QFuture<void> scanICloud();
    // Runs one Large & Old scan as part of the task whose token is `stop`.
    QFuture<void> scanLargeAndWait(std::stop_token stop);
    // Stops waiting for the tab's scan: done with earlier results, idle without.
    void cancel(Tab tab);

    // The check of every removal against the duplicate sets listed here; the other modules'
    // removals are handed it too.
    const LastCopyGuard& lastCopies() const { return lastCopies_; }
    // The names of the files of which moving the tab's checked files would leave no copy.
    QStringList lastCopiesTaken(Tab tab) const;

    // Moves the tab's checked files to the Trash under one history record, then drops from every
    // list and from the selection the files that are gone. Unless `lastCopies` is `remove`, the
    // files that would leave a duplicate set without a copy stay, each a failure. The application
    // state reports the outcome.
    QFuture<ferrow::CleanOutcome> trashSelected(Tab tab, LastCopies lastCopies = LastCopies::keep);
    // Removes the local copies of the checked cloud-drive files; they leave the list whatever
    // their own result.
    QFuture<ferrow::CleanOutcome> evictSelected();

    // Files put back from the Trash may be files the lists showed before their removal: on each
    // tab showing results (done) whose folders hold a restored item, the tab's scan runs again in
    // the background without a scan phase and its results replace the old ones. Checked files
    // stay checked while listed; nothing else is checked, the restored files included. A scan of
    // the tab, a removal or a later put back started meanwhile drops it. Ignored while a removal
    // runs. The future finishes when the results are stored or dropped.
    QFuture<void> bringBack(const std::vector<ferrow::CleanRecord::Entry>& restored);
    // Another removal's items that are gone (another module's, a Smart Scan's): the files at
    // those paths or inside those folders leave every list and the selection.
    void forgetRemoved(const std::set<std::string>& gone);

    void setTab(Tab tab);
    void setSelected(std::set<std::string> selected);
    // Checks or unchecks one file by path, in place.
    void setChecked(const std::string& path, bool checked);
    void setKindFilter(std::optional<ferrow::ClutterFile::Kind> kind);
    void setDuplicateRoots(std::vector<std::string> roots);

signals:
    void tabChanged();
    void largePhaseChanged();
    void duplicatePhaseChanged();
    void icloudPhaseChanged();
    void largeFilesChanged();
    void duplicatesChanged();
    void icloudFilesChanged();
    void unreadableChanged();
    void selectedChanged();
    void kindFilterChanged();
    void duplicateRootsChanged();
    void isRemovingChanged();
    // A removal started: `removal` finishes once it has been recorded and stored, with the
    // outcome to report, `verb` naming the work ("Freed"). The application state runs it to its
    // report (RemovalFlow).
    void removalStarted(QFuture<ferrow::CleanOutcome> removal, QString verb);

private:
    TaskSlot& task(Tab tab);
    void setPhase(Tab tab, Phase phase);
    void storeLarge(ferrow::LargeAndOldFiles found);
    void storeDuplicates(ferrow::DuplicateSearch found);
    // Replace the tab's list and its unreadable folders, leaving the checks and the phase alone.
    void takeLarge(ferrow::LargeAndOldFiles found);
    void takeDuplicates(ferrow::DuplicateSearch found);
    // Runs the tab's scan again for a put back (see bringBack): `look` on a worker, `take` with
    // its answer on the GUI thread unless dropped meanwhile.
    template <typename Value>
    QFuture<void> lookAgain(Tab tab, std::function<Value(std::stop_token)> look,
                            std::function<void(Value)> take, std::vector<std::string> restored);
    // Stops the tab's background look for put back files, which a scan or removal makes stale.
    void stopBringingBack(Tab tab);
    void setUnreadable(Tab tab, std::vector<ferrow::UnreadableFolder> folders);
    void storeICloud(std::vector<ferrow::ClutterFile> files);
    // Keeps checked only the paths some list still holds.
    void pruneSelection();
    std::set<std::string> listedOnly(std::set<std::string> paths) const;
    void removeGone(const std::set<std::string>& gone);
    void setRemoving(int running);

    EngineServices engines_;
    const Prefs& prefs_;
    Tab tab_ = Tab::large;
    Phase largePhase_ = Phase::idle();
    Phase duplicatePhase_ = Phase::idle();
    Phase icloudPhase_ = Phase::idle();
    std::vector<ferrow::ClutterFile> largeFiles_;
    std::vector<ferrow::DuplicateSet> duplicates_;
    std::vector<ferrow::ClutterFile> icloudFiles_;
    std::array<std::vector<ferrow::UnreadableFolder>, 3> unreadable_;
    std::set<std::string> selected_;
    std::optional<ferrow::ClutterFile::Kind> kindFilter_;
    std::vector<std::string> duplicateRoots_;
    std::array<TaskSlot, 3> tasks_;
    // Per tab, as `tasks_` (the cloud drive's is never used: eviction sends nothing to the Trash).
    std::array<std::stop_source, 3> bringBackStops_;
    LastCopyGuard lastCopies_{
        [this]() -> const std::vector<ferrow::DuplicateSet>& { return duplicates_; }};
    Continuations continuations_{this};
    int removing_ = 0;
};

} // namespace brimvale
