/*
 * Follows removals that run elsewhere until their futures finish, keeping a pending count per
 * module and one running count overall. `run` and `hold` both call `begin` right away and pass the
 * future to `watch`. Its watcher calls back on this object's thread; the callback reports the
 * outcome, for `run` only, and then calls `end`. `begin` and `end` emit signals only when a count
 * passes between zero and one. So overlapping removals of one module give one `pendingChanged`
 * when they start and one when they end.
 */
#include "models/RemovalFlow.h"

#include "models/RemovalTexts.h"
#include "models/kit/GuiThread.h"

#include <QFutureWatcher>
#include <QUnhandledException>

#include <exception>
#include <optional>
#include <utility>
#include <variant>

namespace brimvale {
namespace {

// Marks, as a variant alternative, a removal that finished without an outcome.
struct Cancelled {};

// The words of what a removal ended with: the exception's own, also when the worker's pool wrapped
// it; none for anything else.
std::optional<QString> reasonOf(const std::exception_ptr& error) {
    try {
        // Rethrowing lets the handlers below sort the exception by type. A wrapped exception is
        // unwrapped recursively. A wrapper without an inner exception, or an exception that is not
        // a std::exception, gives no words, and `stopped` then uses its general sentence.
        std::rethrow_exception(error);
    } catch (const QUnhandledException& wrapped) {
        return wrapped.exception() ? reasonOf(wrapped.exception()) : std::nullopt;
    } catch (const std::exception& thrown) {
        return QString::fromLocal8Bit(thrown.what());
    } catch (...) {
        return std::nullopt;
    }
}

// How a finished removal ended: its outcome, nothing (cancelled), or the error it ended with.
std::variant<ferrow::CleanOutcome, Cancelled, QString>
endOf(QFuture<ferrow::CleanOutcome> removal) {
    try {
        // The order matters. An exception is checked first, then cancellation or a missing result;
        // only after both may `result()` be read.
        removal.waitForFinished(); // finished already; hands on an exception it ended with
    } catch (...) {
        return removalTexts::stopped(reasonOf(std::current_exception()));
    }
    if (removal.isCanceled() || removal.resultCount() == 0) {
        return Cancelled{};
    }
    return removal.result();
}

} // namespace

RemovalFlow::RemovalFlow(Reports reports, QObject* parent)
    : QObject(parent), reports_(std::move(reports)) {}

void RemovalFlow::run(Module module, const QFuture<ferrow::CleanOutcome>& removal,
                      const QString& verb) {
    assertGuiThread();
    begin(module);
    // The lambda copies the module, future and verb so they outlive this call. The report is made
    // before `end`, so the module stays pending until its toast is out. A cancelled ending reports
    // nothing but still ends.
    watch(QFuture<void>(removal), [this, module, removal, verb] {
        const auto ended = endOf(removal);
        if (const auto* outcome = std::get_if<ferrow::CleanOutcome>(&ended)) {
            reports_.outcome(*outcome, verb);
        } else if (const auto* error = std::get_if<QString>(&ended)) {
            reports_.error(*error);
        }
        end(module);
    });
}

void RemovalFlow::hold(const QFuture<void>& removal) {
    assertGuiThread();
    begin(std::nullopt);
    // `hold` has no module, so it moves only the running count.
    watch(removal, [this] { end(std::nullopt); });
}

bool RemovalFlow::isPending(Module module) const {
    const auto found = pending_.find(module);
    return found != pending_.end() && found->second > 0;
}

void RemovalFlow::begin(std::optional<Module> module) {
    // The post-increment makes the signal fire only when the count was zero before. `operator[]`
    // creates a missing entry at zero.
    if (module && pending_[*module]++ == 0) {
        emit pendingChanged(*module);
    }
    if (running_++ == 0) {
        emit busyChanged();
    }
}

void RemovalFlow::end(std::optional<Module> module) {
    // The entry stays in the map at zero; `isPending` tests for a count above zero.
    if (module && --pending_[*module] == 0) {
        emit pendingChanged(*module);
    }
    if (--running_ == 0) {
        emit busyChanged();
    }
}

void RemovalFlow::watch(const QFuture<void>& future, std::function<void()> ended) {
    // The watcher is a child of this object, so destroying the flow removes any watchers still
    // running. `deleteLater` removes a finished watcher once the slot has returned.
    auto* watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, ended = std::move(ended)] {
        watcher->deleteLater();
        ended();
    });
    // The future is set only after the connection is made, as Qt requires, so a future that has
    // already finished still delivers `finished`.
    watcher->setFuture(future);
}

} // namespace brimvale
