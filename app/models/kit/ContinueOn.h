#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace brimvale {
namespace continuation {

// What `call` gives for a future of T: it takes the value, or nothing for a future of void.
template <typename T, typename Call> struct ResultOf {
    using type = std::invoke_result_t<Call&, T>;
};
template <typename Call> struct ResultOf<void, Call> { using type = std::invoke_result_t<Call&>; };

// The future's value, moved out when it cannot be copied (as Qt's own continuations take it).
template <typename T> T valueOf(QFuture<T>& future) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return future.result();
    } else {
        return future.takeResult();
    }
}

} // namespace continuation

// `future.then(context, call)` without its race. Qt 6.4 runs a continuation twice when it is
// attached while another thread is finishing the future, and the second run crashes on the
// promise the first has taken. Here a watcher owned by `context` waits for the future instead
// (its finished signal has no such race); a future that has finished already is continued at
// once, as Qt does. On `context`'s thread. As with Qt, a cancelled or failed future skips `call`
// and hands its cancellation or exception on, and an exception `call` throws goes to the result.
// When `context` goes first, the result ends cancelled rather than never.
template <typename T, typename Call>
auto continueOn(QObject* context, QFuture<T> future, Call&& call) {
    using Result = typename continuation::ResultOf<T, std::decay_t<Call>>::type;

    struct State {
        std::decay_t<Call> call;
        QFuture<T> future;
        QPromise<Result> promise;

        void run() {
            if (future.isCanceled()) {
                try {
                    future.waitForFinished();
                    promise.future().cancel();
                } catch (...) {
                    promise.setException(std::current_exception());
                }
                promise.finish();
                return;
            }
            try {
                if constexpr (std::is_void_v<T> && std::is_void_v<Result>) {
                    std::invoke(call);
                } else if constexpr (std::is_void_v<T>) {
                    promise.addResult(std::invoke(call));
                } else if constexpr (std::is_void_v<Result>) {
                    std::invoke(call, continuation::valueOf(future));
                } else {
                    promise.addResult(std::invoke(call, continuation::valueOf(future)));
                }
            } catch (...) {
                promise.setException(std::current_exception());
            }
            promise.finish();
        }
    };
    auto state = std::make_shared<State>(State{std::forward<Call>(call), future, {}});
    state->promise.start();
    QFuture<Result> next = state->promise.future();
    if (future.isFinished()) {
        state->run();
        return next;
    }
    // The watcher is no child of `context`, whose children are its own business; it goes once it
    // has spoken, or with `context`.
    auto* watcher = new QFutureWatcher<void>;
    QObject::connect(context, &QObject::destroyed, watcher, &QObject::deleteLater);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, state] {
        watcher->deleteLater();
        state->run();
    });
    watcher->setFuture(QFuture<void>(future));
    return next;
}

} // namespace brimvale
