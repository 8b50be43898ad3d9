#pragma once

#include "models/kit/ContinueOn.h"
#include "models/kit/ThreadHandoff.h"

#include <QFuture>
#include <QList>
#include <QObject>

#include <functional>
#include <type_traits>
#include <utility>

namespace brimvale {

// The continuations a model runs on itself, so that none outlives it. A continuation runs on the
// model once `future` finishes (continueOn); when the model is gone by then, the continuation
// never runs and its future ends cancelled. A model therefore continues its jobs through `then`
// here and, in its destructor, stops its tasks and calls `drain` while its members are still
// there.
class Continuations {
public:
    explicit Continuations(QObject* owner) : owner_(owner) {}
    Continuations(const Continuations&) = delete;
    Continuations& operator=(const Continuations&) = delete;
    // Every continuation must have run by now (debug builds check it).
    ~Continuations();

    QObject* owner() const { return owner_; }

    // `continueOn(owner, future, call)`, recorded until the call has run. On the GUI thread.
    // `call` takes the future's value, or nothing. When `future` has already finished, `call` runs
    // at once, ahead of continuations still queued: calls that must apply in order number their
    // jobs.
    template <typename T, typename Call> auto then(QFuture<T> future, Call&& call) {
        auto next = continueOn(owner_, std::move(future), received<T>(std::forward<Call>(call)));
        record(QFuture<void>(next));
        return next;
    }

    // Returns once every recorded continuation has run, those recorded meanwhile included,
    // delivering the GUI thread's queued calls while it waits (a continuation runs as one). The
    // jobs the continuations wait for must end by themselves: stop the owner's tasks first.
    void drain();

    // Continuations recorded that have not run yet.
    qsizetype pending() const;

private:
    // The call, receiving first what the job before it handed over.
    template <typename T, typename Call> static auto received(Call&& call) {
        if constexpr (std::is_void_v<T> || std::is_invocable_v<Call&>) {
            return [call = std::forward<Call>(call)]() mutable {
                handoff::receive(handoff::toGui);
                return call();
            };
        } else {
            return [call = std::forward<Call>(call)](T value) mutable {
                handoff::receive(handoff::toGui);
                return std::invoke(call, std::move(value));
            };
        }
    }

    void record(QFuture<void> future);

    QObject* owner_;
    QList<QFuture<void>> recorded_;
};

} // namespace brimvale
