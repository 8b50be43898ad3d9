#pragma once

#include "host/clutter/ClutterFile.h"
#include "host/trash/CleanOutcome.h"
#include "host/trash/CleanRecord.h"
#include "models/LastCopyGuard.h"
#include "models/engine/EngineServices.h"
#include "models/kit/Continuations.h"
#include "models/modules/ClutterCloudFiles.h"
#include "models/modules/ClutterDuplicates.h"
#include "models/modules/ClutterLargeFiles.h"
#include "models/modules/ClutterTabPart.h"

#include <QFuture>
#include <QObject>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace brimvale {

class Prefs;

// The My Clutter module: the tab, and a part per tab the panes bind to (large and old files,
// duplicate files, downloaded cloud-drive files), each with its scan and its list. This model
// keeps what spans the tabs: one set of checked files for the three, the check against taking the
// last copy of a duplicate set, the removals, and dropping what went or looking again at what came
// back.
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

    ClutterModel(const EngineServices& engines, const Prefs& prefs, QObject* parent = nullptr);
    // Stops the scans and waits for the jobs under way.
    ~ClutterModel() override;

    ClutterLargeFiles& largeFiles() const { return *largeFiles_; }
    ClutterDuplicates& duplicates() const { return *duplicates_; }
    ClutterCloudFiles& cloudFiles() const { return *cloudFiles_; }
    // The part of the tab.
    ClutterTabPart& part(Tab tab) const;

    Tab tab() const { return tab_; }
    // The checked files by path, one set for the three tabs.
    const std::set<std::string>& selected() const { return selected_; }
    // True while a removal of this module runs.
    bool isRemoving() const { return removing_ > 0; }

    // The tab's checked files in list order (every kind on Large & Old; keepers included on
    // Duplicates).
    std::vector<ferrow::ClutterFile> selectedFiles(Tab tab) const;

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

signals:
    void tabChanged();
    void selectedChanged();
    void isRemovingChanged();
    // A removal started: `removal` finishes once it has been recorded and stored, with the
    // outcome to report, `verb` naming the work ("Freed"). The application state runs it to its
    // report (RemovalFlow).
    void removalStarted(QFuture<ferrow::CleanOutcome> removal, QString verb);

private:
    void connectParts();
    // Stops the tabs' looks for put back files, which a removal makes stale.
    void stopBringingBack();
    // Keeps checked only the paths some list still holds.
    void pruneSelection();
    std::set<std::string> listedOnly(std::set<std::string> paths) const;
    void removeGone(const std::set<std::string>& gone);
    void setRemoving(int running);

    EngineServices engines_;
    Tab tab_ = Tab::large;
    // The parts, Qt children.
    ClutterLargeFiles* largeFiles_;
    ClutterDuplicates* duplicates_;
    ClutterCloudFiles* cloudFiles_;
    std::set<std::string> selected_;
    LastCopyGuard lastCopies_{
        [this]() -> const std::vector<ferrow::DuplicateSet>& { return duplicates_->sets(); }};
    Continuations continuations_{this};
    int removing_ = 0;
};

} // namespace brimvale
