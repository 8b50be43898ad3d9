#pragma once

#include "core/photos/PhotoScanResult.h"
#include "host/trash/CleanOutcome.h"
#include "host/trash/CleanRecord.h"
#include "models/Phase.h"
#include "models/engine/EngineServices.h"
#include "models/kit/Continuations.h"
#include "models/kit/TaskSlot.h"
#include "platform/photolib/PhotoAuthorization.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <set>
#include <stop_token>
#include <string>
#include <unordered_map>
#include <vector>

namespace brimvale {

class Prefs;

// The Photos module: the library access, the analysis of the library, the photos marked for
// deletion and their deletion. Lives on the GUI thread.
class PhotosModel final : public QObject {
    Q_OBJECT
public:
    // What the screen lists; the label is the tab's segment text.
    enum class Tab { similar, duplicates, screenshots, videos, blurry };
    static constexpr std::array allTabs{Tab::similar, Tab::duplicates, Tab::screenshots,
                                        Tab::videos, Tab::blurry};
    static QString label(Tab tab);
    // The title of a deletion's history record.
    static constexpr const char* historyTitle = QT_TRANSLATE_NOOP("PhotosModel", "Photos");

    PhotosModel(EngineServices engines, const Prefs& prefs, QObject* parent = nullptr);
    // Stops the scan and waits for the jobs under way.
    ~PhotosModel() override;

    const Phase& phase() const { return phase_; }
    const ferrow::PhotoScanResult& result() const { return result_; }
    // The marked items by local identifier, in every tab.
    const std::set<std::string>& selected() const { return selected_; }
    Tab tab() const { return tab_; }
    ferrow::platform::PhotoAuthorizationStatus authorization() const { return authorization_; }
    bool isDeleting() const { return isDeleting_; }

    // What deleting the proposed items would give back; 0 while scanning or for an empty library.
    std::int64_t reclaimable() const;
    // The summed size of the marked items found in the result.
    std::int64_t selectedSize() const;
    // Whether the access lets the library be read (in full or in part).
    static bool grants(ferrow::platform::PhotoAuthorizationStatus status);

    // Starts an analysis in the model's own task, stopping the one before. The future finishes
    // when its result is stored or dropped.
    QFuture<void> scan();
    // Analyses the library as part of the task whose token is `stop`, when access is granted now.
    // The access is read again and stored first; without it nothing is analysed and the earlier
    // result and marks are dropped (the phase goes idle), since the library can no longer be
    // read. A deletion under way is waited for first, so the analysis never lists photos that are
    // about to go.
    QFuture<void> scanAndWait(std::stop_token stop);
    // Asks for access, stores the answer and, when granted, starts a scan. The future finishes
    // once the answer is stored.
    QFuture<void> requestAccess();
    // Stops waiting for the running analysis: done with an earlier result, idle without.
    void cancel();

    void setSelected(std::set<std::string> selected);
    // Marks an unmarked item or unmarks a marked one.
    void toggle(const std::string& id);
    void setTab(Tab tab);
    // Marks every item of the set but `id`, which is unmarked; the set's best item stays its best.
    void setKeeper(const std::string& id, const ferrow::PhotoGroup& group);
    // Deletes the marked items through the library, recorded in the removal history so that Put
    // Back restores them (the outcome names the record). On success the result loses them (sets
    // left with fewer than two items go) and nothing stays marked; on failure result and marks
    // stay and the outcome names "Photos" with the library's reason.
    QFuture<ferrow::CleanOutcome> deleteSelected();
    // Items put back from the Trash into the library's folder may be photos the result listed
    // before they were deleted: with a result shown (done), the library is analysed again in the
    // background without a scan phase and the new result replaces the old one. Marked items stay
    // marked while listed; nothing else is marked, the restored items included. A scan or
    // deletion started meanwhile drops it. The future finishes when the result is stored or
    // dropped.
    QFuture<void> bringBack(const std::vector<ferrow::CleanRecord::Entry>& restored);

signals:
    void phaseChanged();
    void resultChanged();
    void selectedChanged();
    void tabChanged();
    void authorizationChanged();
    void isDeletingChanged();
    // Sent with every change of the phase or the result.
    void reclaimableChanged();
    // A removal started: `removal` finishes once it has been recorded and stored, with the
    // outcome to report, `verb` naming the work ("Freed"). The application state runs it to its
    // report (RemovalFlow).
    void removalStarted(QFuture<ferrow::CleanOutcome> removal, QString verb);

private:
    // Quietly: without a scan phase, keeping only the marks of items still listed.
    QFuture<void> analyse(std::stop_token stop, bool quietly = false);
    void stopBringingBack();
    void store(ferrow::PhotoScanResult result);
    void prune(const std::set<std::string>& deleted);
    void setPhase(Phase phase);
    void setResult(ferrow::PhotoScanResult result);
    void setAuthorization(ferrow::platform::PhotoAuthorizationStatus status);
    void setDeleting(bool deleting);

    EngineServices engines_;
    const Prefs& prefs_;
    Phase phase_ = Phase::idle();
    ferrow::PhotoScanResult result_;
    std::set<std::string> selected_;
    Tab tab_ = Tab::similar;
    ferrow::platform::PhotoAuthorizationStatus authorization_;
    bool isDeleting_ = false;
    TaskSlot task_;
    std::stop_source bringBackStop_;

    // Sizes of every item of the result by identifier.
    std::unordered_map<std::string, std::int64_t> sizes_;
    // Finishes when the running deletion has been stored.
    QFuture<void> deletion_;
    Continuations continuations_{this};
};

} // namespace brimvale
