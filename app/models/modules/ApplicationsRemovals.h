#pragma once

#include "core/Safety.h"
#include "host/apps/InstalledApp.h"
#include "host/apps/Leftover.h"
#include "host/trash/CleanOutcome.h"
#include "host/trash/CleanRecord.h"
#include "models/engine/EngineServices.h"
#include "models/kit/Continuations.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace brimvale {

class ApplicationsInventory;
class Scheduler;

// What the Applications module removes: the focused application with the files it created
// (uninstalling it, or Reset App keeping it), and the leftovers of removed applications, each
// list with its checks. The application in focus and the list it leaves are the inventory's.
// Lives on the GUI thread.
class ApplicationsRemovals final : public QObject {
    Q_OBJECT
public:
    // How long the uninstall waits for a running application to quit.
    static constexpr int quitWaitMilliseconds = 1500;

    // The files one removed application left, by the bundle identifier they share.
    struct OrphanGroup {
        std::string id;
        std::vector<ferrow::Leftover> items;

        std::int64_t size() const;
        // The most cautious level among the items; review for a group without items.
        ferrow::Safety safety() const;
    };

    // The toast's verb for uninstalling `app`: "Uninstalled ·" for what goes to the Trash
    // ("Uninstalled · Moved 90 MB to the Trash"), and for what its own tool removes for good the
    // tool's work ("Uninstalled with Flatpak ·", "Removed package <name> ·"), shown before the
    // bytes and without Put Back.
    static QString uninstallVerb(const ferrow::InstalledApp& app);

    // Removes through the applications and Trash areas of `engines`; the wait for a running
    // application to quit runs on `scheduler`.
    ApplicationsRemovals(const EngineServices& engines, Scheduler& scheduler,
                         ApplicationsInventory& inventory, QObject* parent = nullptr);
    // Cuts the waits short and waits for the jobs under way.
    ~ApplicationsRemovals() override;

    // The files of the focused application.
    const std::vector<ferrow::Leftover>& leftovers() const { return leftovers_; }
    const std::set<std::string>& leftoverSelection() const { return leftoverSelection_; }
    bool loadingLeftovers() const { return loadingLeftovers_; }
    const std::vector<ferrow::Leftover>& orphans() const { return orphans_; }
    const std::set<std::string>& orphanSelection() const { return orphanSelection_; }
    bool isWorking() const { return isWorking_; }
    // True while Reset App moves files, and while leftovers of removed applications move.
    bool isResetting() const { return isResetting_; }
    bool isTrashingOrphans() const { return isTrashingOrphans_; }

    void setLeftoverSelection(std::set<std::string> selection);
    void setOrphanSelection(std::set<std::string> selection);
    // Stores the leftovers of removed applications a scan found; checked groups no longer
    // found leave the selection.
    void setOrphans(std::vector<ferrow::Leftover> orphans);

    // The total size of the leftovers of removed applications.
    std::int64_t orphansTotal() const;
    // The leftovers of removed applications by bundle identifier, largest group first.
    std::vector<OrphanGroup> orphanGroups() const;

    // Looks for the files of the application in focus now, its safe files checked; returns at
    // once. A file list arriving after the focus moved on is dropped.
    void loadFocusedFiles();
    // Moves the focused application and the files checked now to the Trash, asking it to quit
    // first when it runs. The files are taken when called, so changing the focus or the checks
    // during the wait changes nothing that is removed.
    QFuture<ferrow::CleanOutcome> uninstallFocused();
    // Reset App: moves the checked files of the focused application to the Trash and keeps it.
    QFuture<ferrow::CleanOutcome> removeLeftoversOnly();
    // Moves the files of the checked groups of leftovers of removed applications to the Trash.
    QFuture<ferrow::CleanOutcome> trashOrphans();

    // Opens a file manager window with the file selected (in the background).
    void reveal(const std::string& path);

    // Items put back from the Trash: the leftovers of removed applications that this model moved
    // there are listed again, and an application it uninstalled to the Trash (an AppImage) is
    // listed again once it stands at its place.
    void bringBack(const std::vector<ferrow::CleanRecord::Entry>& restored);

    // Cuts the waits short and waits for the jobs under way (the destructor does it too).
    void finish();

signals:
    void leftoversChanged();
    void leftoverSelectionChanged();
    void loadingLeftoversChanged();
    void orphansChanged();
    void orphanSelectionChanged();
    void isWorkingChanged();
    void isResettingChanged();
    void isTrashingOrphansChanged();
    // A removal started: `removal` finishes once it has been recorded and stored, with the
    // outcome to report, `verb` naming the work ("Freed").
    void removalStarted(QFuture<ferrow::CleanOutcome> removal, QString verb);

private:
    void setLeftovers(std::vector<ferrow::Leftover> leftovers);
    void setLoadingLeftovers(bool loading);
    void setWorking(bool working);
    void setResetting(bool resetting);
    void setTrashingOrphans(bool trashing);

    // The checked files of the focused application, in list order.
    std::vector<ferrow::Leftover> checkedLeftovers() const;
    QFuture<void> delay(int milliseconds);
    QFuture<ferrow::CleanOutcome> removeApp(const ferrow::InstalledApp& app,
                                            std::vector<ferrow::Leftover> files);

    std::shared_ptr<AppsEngine> engine_;
    std::shared_ptr<TrashEngine> trash_;
    Scheduler& scheduler_;
    ApplicationsInventory& inventory_;

    std::vector<ferrow::Leftover> leftovers_;
    std::set<std::string> leftoverSelection_;
    bool loadingLeftovers_ = false;
    std::vector<ferrow::Leftover> orphans_;
    // What this model moved to the Trash, by path, for a Put Back to list again: the leftovers
    // of removed applications, and the applications uninstalled.
    std::map<std::string, ferrow::Leftover> trashedOrphans_;
    std::map<std::string, ferrow::InstalledApp> uninstalled_;
    std::set<std::string> orphanSelection_;
    bool isWorking_ = false;
    bool isResetting_ = false;
    bool isTrashingOrphans_ = false;

    // The delays under way (held by the scheduler until they end).
    std::vector<std::weak_ptr<QPromise<void>>> waits_;
    Continuations continuations_{this};
};

} // namespace brimvale
