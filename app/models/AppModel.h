#pragma once

#include "host/readability/Readability.h"
#include "host/system/DiskInfo.h"
#include "host/trash/CleanOutcome.h"
#include "host/trash/CleanRecord.h"
#include "host/trashbin/TrashBin.h"
#include "models/Module.h"
#include "models/Phase.h"
#include "models/RemovalFlow.h"
#include "models/Toast.h"
#include "models/engine/EngineServices.h"
#include "models/kit/Continuations.h"
#include "models/kit/TaskSlot.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

class Prefs;
class Scheduler;
class CleanupModel;
class PhotosModel;
class ClutterModel;
class SpaceLensModel;
class ApplicationsModel;
class PerformanceModel;
class RunningAppsMonitor;

// A removal record as the History lists it: the record and where its items are now.
struct HistoryItem {
    ferrow::CleanRecord record;
    RecordStanding standing = RecordStanding::deleted;
};

// The one state of the application: the selected module, the system figures, the toast, the
// sheets' flags, the module models and the Smart Scan run. Lives on the GUI thread.
class AppModel final : public QObject {
    Q_OBJECT
public:
    // What the state needs of the user interface, which the models cannot reach themselves.
    struct Hooks {
        // Asks whether to empty the Trash (title and informative text); true to go on.
        std::function<bool(const QString& message, const QString& informative)> confirmEmptyTrash;
        // Brings the application to the front.
        std::function<void()> activate;
    };

    struct Setup {
        EngineServices engines = EngineServices::standard();
        Prefs* prefs = nullptr;         // none: Prefs::standard()
        Scheduler* scheduler = nullptr; // none: Scheduler::system()
        Hooks hooks;
    };

    // The application's state, made on first use (once, whichever thread asks first) with the
    // engine, the user's settings and Qt's timers. The shell sets the hooks.
    static AppModel& shared();

    // A state of its own; the application uses `shared()`, tests make theirs.
    explicit AppModel(Setup setup, QObject* parent = nullptr);
    // Stops the Smart Scan run and waits for the jobs under way; the module models, its
    // children, then do the same for theirs.
    ~AppModel() override;

    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }
    const EngineServices& engines() const { return engines_; }
    Prefs& prefs() const { return *prefs_; }
    Scheduler& scheduler() const { return *scheduler_; }

    const std::optional<Module>& selection() const { return selection_; }
    // The folders the scans need that this user cannot read, found in the background; none until
    // the first probe has answered.
    const std::optional<std::vector<ferrow::UnreadableFolder>>& unreadableFolders() const {
        return unreadableFolders_;
    }
    const ferrow::DiskInfo& disk() const { return disk_; }
    // None until measured, and when the Trash cannot be listed.
    const std::optional<ferrow::TrashBin::Summary>& trash() const { return trash_; }
    bool isEmptyingTrash() const { return isEmptyingTrash_; }
    // Every removal runs through this flow: the modules' removals to their reports, and the
    // emptying of the Trash and Put Back, which report themselves.
    RemovalFlow& removals() const { return *removals_; }
    // Whether a removal of any module, an emptying of the Trash or a Put Back runs: moving items
    // and recording them is one step that quitting waits for, never cuts (the flow is busy).
    bool isRemoving() const { return removals_->isBusy(); }
    const std::optional<Toast>& toast() const { return toast_; }
    bool showHistory() const { return showHistory_; }
    bool showOnboarding() const { return showOnboarding_; }

    CleanupModel& cleanup() const { return *cleanup_; }
    PhotosModel& photos() const { return *photos_; }
    ClutterModel& clutter() const { return *clutter_; }
    SpaceLensModel& lens() const { return *lens_; }
    ApplicationsModel& apps() const { return *apps_; }
    PerformanceModel& performance() const { return *performance_; }
    // The one monitor of the running applications, made on first use; the Running Apps tab and
    // the menu-bar panel share it.
    RunningAppsMonitor& runningApps();

    const Phase& smartPhase() const { return smartPhase_; }
    const std::map<Module, bool>& smartSteps() const { return smartSteps_; }
    TaskSlot& smartTask() { return smartTask_; }

    void setSelection(std::optional<Module> module);
    void setToast(std::optional<Toast> toast);
    void setShowHistory(bool show);
    void setShowOnboarding(bool show);
    void setSmartPhase(Phase phase);
    void setSmartSteps(std::map<Module, bool> steps);

    // Reads the disk figures again and starts probing which folders can be read and measuring
    // the Trash.
    void refreshSystemState();
    // Probes in the background which folders the scans need cannot be read; the latest probe
    // started stores its answer.
    QFuture<void> refreshReadability();
    // Measures the Trash in the background; returns at once. When refreshes overlap, only the
    // latest one started stores its answer, so an older measurement never overwrites a newer
    // one. The future finishes once the answer is stored or dropped.
    QFuture<void> refreshTrash();

    // Turns a removal's outcome into the toast, after refreshing the system figures; the flow
    // calls it for every module's removal. Put Back is offered only for the history record the
    // removal itself wrote, and only while some item of it lies in the Trash: the offer goes when
    // a look in the background, made now and whenever the Trash measures differently, finds none
    // there.
    void report(const ferrow::CleanOutcome& outcome, const QString& verb);

    // Asks through the confirmation hook and, when confirmed, empties the Trash; nothing happens
    // without a hook. The future finishes when the confirmation was declined or the emptying
    // ended.
    QFuture<void> confirmEmptyTrash();
    // Empties the Trash in the background and reports it in a toast (without Put Back).
    // `isEmptyingTrash` is true until the toast is set; callers keep their controls disabled
    // meanwhile.
    QFuture<void> emptyTrash();

    // Restores the removal recorded under `recordID` in the background, then refreshes the
    // system figures, announces the items that went back (`itemsPutBack`) and shows how many
    // did, or, when any stayed, an error naming each with its reason. Gives the count that went
    // back. Meanwhile a Put Back of many items shows how far it got in a lasting toast.
    QFuture<int> putBack(const QString& recordID);

    // Reads the removal history in the background, newest first, each record with where its
    // items are now; an unreadable history is empty.
    QFuture<std::vector<HistoryItem>> loadHistory();

    // Smart Scan (SmartScan.cpp). Starts a run of the module scans side by side, replacing the
    // run under way. Callers may ignore the future, which finishes once every step of this run
    // has ended, whether the run was stopped or not.
    QFuture<void> startSmartScan();
    // Stops the run: idle at once, and every unfinished step that has a scan phase ends as its
    // module's own Stop leaves it. A stopped run never touches its steps or its phase again.
    void stopSmartScan();
    // What the modules found in total: all junk, the photos' reclaimable size, the large and old
    // files and the leftovers of removed applications, as the models hold them now.
    std::int64_t smartTotalBytes() const;

signals:
    void selectionChanged();
    void unreadableFoldersChanged();
    void diskChanged();
    void trashChanged();
    void isEmptyingTrashChanged();
    void isRemovingChanged();
    void toastChanged();
    void showHistoryChanged();
    void showOnboardingChanged();
    void smartPhaseChanged();
    void smartStepsChanged();
    // Sent when a figure behind `smartTotalBytes` may have changed.
    void smartTotalBytesChanged();
    // Items of a Put Back are at their places again: each entry as the history recorded it
    // (where it was, where it lay in the Trash). The models whose results cover those places
    // show them again; the Space Lens map, Cleanup and Photos are connected here.
    void itemsPutBack(const std::vector<ferrow::CleanRecord::Entry>& restored);

private:
    void setUnreadableFolders(std::vector<ferrow::UnreadableFolder> folders);
    void setDisk(ferrow::DiskInfo disk);
    void setTrash(std::optional<ferrow::TrashBin::Summary> trash);
    void setEmptyingTrash(bool emptying);
    // Drops the toast's Put Back when no item of its record lies in the Trash any more.
    void reviewPutBackOffer();
    void connectSmartScan();
    void finishSmartStep(Module module);

    EngineServices engines_;
    Prefs* prefs_;
    Scheduler* scheduler_;
    Hooks hooks_;

    std::optional<Module> selection_ = Module::smartScan;
    std::optional<std::vector<ferrow::UnreadableFolder>> unreadableFolders_;
    ferrow::DiskInfo disk_;
    std::optional<ferrow::TrashBin::Summary> trash_;
    bool isEmptyingTrash_ = false;
    std::optional<Toast> toast_;
    bool showHistory_ = false;
    bool showOnboarding_ = false;

    // Goes before the module models, so that no report is made while they wait for their jobs.
    std::unique_ptr<RemovalFlow> removals_;
    // Owned by this object (Qt children), made in this order.
    CleanupModel* cleanup_ = nullptr;
    PhotosModel* photos_ = nullptr;
    ClutterModel* clutter_ = nullptr;
    SpaceLensModel* lens_ = nullptr;
    ApplicationsModel* apps_ = nullptr;
    PerformanceModel* performance_ = nullptr;
    RunningAppsMonitor* runningApps_ = nullptr;

    Phase smartPhase_ = Phase::idle();
    std::map<Module, bool> smartSteps_;
    TaskSlot smartTask_;

    // Counts Trash measurements started; only the latest one stores.
    std::uint64_t trashGeneration_ = 0;
    std::uint64_t readabilityGeneration_ = 0;
    Continuations continuations_{this};
};

} // namespace brimvale
