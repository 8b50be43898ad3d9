#pragma once

#include "host/clutter/ClutterFile.h"
#include "host/readability/Readability.h"
#include "models/Phase.h"
#include "models/kit/Continuations.h"
#include "models/kit/Observe.h"
#include "models/kit/Pools.h"
#include "models/kit/ScanFlow.h"
#include "models/kit/TaskSlot.h"

#include <QFuture>
#include <QObject>

#include <functional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

namespace brimvale {

// One tab of the My Clutter module: the phase of its scan, its list, the folders its last scan
// could not read, one scan at a time and, after a put back, a look at its folders again. The
// module model keeps the checks shared by the tabs; a part tells it when a scan or a look again
// replaced its list. Lives on the GUI thread.
class ClutterTabPart : public QObject {
    Q_OBJECT
public:
    const Phase& phase() const { return phase_; }
    // The folders the last scan entered and could not read: what they hold is missing from the
    // list.
    const std::vector<ferrow::UnreadableFolder>& unreadable() const { return unreadable_; }

    // Starts the tab's scan, stopping the one before; the future finishes when the results are
    // stored or dropped.
    virtual QFuture<void> scan() = 0;
    // Stops waiting for the scan: done with earlier results, idle without.
    void cancel();
    // Stops the look again for put back files, which a scan or removal makes stale.
    void stopBringingBack();
    // Stops the scan and the look again and waits for the jobs under way.
    void finish();

    // Calls `visit` with each listed file in list order.
    virtual void visitFiles(const std::function<void(const ferrow::ClutterFile&)>& visit) const = 0;
    // Whether the list holds no file.
    virtual bool listsNothing() const = 0;

signals:
    void phaseChanged();
    // The list was replaced.
    void listChanged();
    void unreadableChanged();
    // A scan stored its list; `checked` are its files checked from the start. The phase turns done
    // right after.
    void scanned(const std::vector<std::string>& checked);
    // A look again after a put back replaced the list; `restored` are the places put back.
    void lookedAgain(const std::vector<std::string>& restored);

protected:
    // A scan's value as a worker hands it to the GUI thread: moved there, since a value that can
    // be copied is copied on arrival.
    template <typename T> struct Handed {
        T value;

        explicit Handed(T found) : value(std::move(found)) {}
        Handed(Handed&&) noexcept = default;
        Handed& operator=(Handed&&) noexcept = default;
        Handed(const Handed&) = delete;
        Handed& operator=(const Handed&) = delete;
        ~Handed() = default;
    };

    explicit ClutterTabPart(QObject* parent);

    TaskSlot& task() { return task_; }
    Continuations& continuations() { return continuations_; }
    // The phase as a scan reads and writes it.
    PhaseAccess phaseAccess();
    void setPhase(Phase phase);
    void setUnreadable(std::vector<ferrow::UnreadableFolder> folders);
    // Replaces the list, telling of it only when it differs.
    template <typename List> void replaceList(List& list, List value) {
        setIfChanged(this, list, std::move(value), &ClutterTabPart::listChanged);
    }
    // Ends a scan whose list was stored: tells of the files it checks, then the phase is done.
    void endScan(const std::vector<std::string>& checked);

    // Runs the tab's scan again for a put back of `restored`: `look` on a worker, `take` with its
    // answer on the GUI thread unless dropped meanwhile (another put back, a scan, a removal, or
    // the tab no longer showing results).
    template <typename Value>
    QFuture<void> lookAgain(std::function<Value(std::stop_token)> look,
                            std::function<void(Value)> take, std::vector<std::string> restored) {
        // The latest put back's look sees every file put back so far: an earlier one is dropped.
        stopBringingBack();
        // Not const: the job takes its copy by a move (see detached).
        std::stop_token stop = bringBackStop_.get_token();
        return continuations_.then(
            detached(Priority::utility, [look = std::move(look), stop] { return look(stop); }),
            [this, stop, take = std::move(take), restored = std::move(restored)](Value found) {
                if (stop.stop_requested() || !phase_.isDone()) {
                    return;
                }
                take(std::move(found));
                emit lookedAgain(restored);
            });
    }

    // Whether one of the places is, holds or lies inside one of the folders.
    static bool anyMeets(const std::vector<std::string>& places,
                         const std::vector<std::string>& folders);
    // The files but those at the paths gone.
    static std::vector<ferrow::ClutterFile> without(std::vector<ferrow::ClutterFile> files,
                                                    const std::set<std::string>& gone);

private:
    Phase phase_ = Phase::idle();
    std::vector<ferrow::UnreadableFolder> unreadable_;
    TaskSlot task_;
    std::stop_source bringBackStop_;
    Continuations continuations_{this};
};

} // namespace brimvale
