#pragma once

#include "core/ScanProgress.h"
#include "models/Phase.h"
#include "models/kit/Continuations.h"
#include "models/kit/GuiThreadProgress.h"
#include "models/kit/Pools.h"

#include <QFuture>
#include <QObject>

#include <functional>
#include <stop_token>
#include <utility>

namespace brimvale {

// One scan phase of a model, read and written on the GUI thread.
struct PhaseAccess {
    std::function<Phase()> read;
    std::function<void(Phase)> write;
};

// The shape every module scan shares. On the GUI thread: the phase becomes scanning without
// progress; the engine work runs on the jobs pool with a progress callback; back on the GUI
// thread the value is handed to `store` unless `stop` was requested by then (whoever stopped it
// has set the phase). A progress report changes the phase only while it is still scanning and
// its scan has not been stopped, so late reports never turn a finished or stopped scan back into
// scanning. The engine work gets `stop` and ends early once asked; its value is then dropped.
// The future finishes when the value has been stored or dropped. `continuations` is the model's.
template <typename Value>
QFuture<void> runScan(Continuations& continuations, std::stop_token stop, const PhaseAccess& phase,
                      std::function<Value(const ferrow::ProgressHandler&, std::stop_token)> work,
                      std::function<void(Value)> store,
                      Priority priority = Priority::userInitiated) {
    phase.write(Phase::scanning());
    ferrow::ProgressHandler progress =
        guiThreadProgress(continuations.owner(), [phase, stop](const ferrow::ScanProgress& report) {
            if (!stop.stop_requested() && phase.read().isScanning()) {
                phase.write(Phase::scanning(report));
            }
        });
    return continuations.then(
        detached(priority, [work = std::move(work), progress = std::move(progress),
                            stop] { return work(progress, stop); }),
        [stop, store = std::move(store)](Value value) {
            if (!stop.stop_requested()) {
                store(std::move(value));
            }
        });
}

} // namespace brimvale
