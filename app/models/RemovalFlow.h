#pragma once

#include "host/trash/CleanOutcome.h"
#include "models/Module.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace brimvale {

// The one way every removal runs to its end. A module's removal is pending for its module from its
// start until its outcome was reported in the toast; the flow is busy while any removal runs, a
// module's or the application's own (Empty Trash, Put Back). The screens' buttons and spinners
// follow the modules' pending states, and quitting waits until the flow is no longer busy.
// Lives on the GUI thread.
class RemovalFlow final : public QObject {
    Q_OBJECT
public:
    struct Reports {
        // The toast of an outcome, `verb` naming the work ("Freed", "Uninstalled ·").
        std::function<void(const ferrow::CleanOutcome& outcome, const QString& verb)> outcome;
        // The toast of a removal that ended with an error instead of an outcome.
        std::function<void(const QString& message)> error;
    };

    explicit RemovalFlow(Reports reports, QObject* parent = nullptr);

    // Runs the module's removal to its report: `module` is pending until `removal` has finished
    // and its outcome was reported as `verb`. A removal that ends with an exception is reported
    // as an error; one cancelled (its model went first) is not reported. Either way the module's
    // pending state ends with it.
    void run(Module module, const QFuture<ferrow::CleanOutcome>& removal, const QString& verb);
    // Counts a removal whose starter reports it itself until it ends.
    void hold(const QFuture<void>& removal);

    // Whether a removal of the module runs or waits for its report.
    bool isPending(Module module) const;
    // Whether any removal runs.
    bool isBusy() const { return running_ > 0; }

signals:
    void pendingChanged(Module module);
    void busyChanged();

private:
    void begin(std::optional<Module> module);
    void end(std::optional<Module> module);
    // Calls `ended` once `future` has finished, however it ended. Watched, not continued: a
    // removal may end only once a module model goes (an uninstall waiting for its application to
    // quit), after the application state has stopped waiting for its own work.
    void watch(const QFuture<void>& future, std::function<void()> ended);

    Reports reports_;
    std::map<Module, int> pending_;
    int running_ = 0;
};

} // namespace brimvale
