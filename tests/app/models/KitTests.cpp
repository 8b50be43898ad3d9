/*
 * Exercises the threading kit the models build on. detached() runs a job on a pool chosen by its
 * priority and returns a future. Continuations, continueOn and guiThreadProgress bring results and
 * reports back to a QObject context and drop or cancel them once that context is gone. The
 * schedulers run timed calls tied to a context, either on virtual time advanced by hand or on Qt
 * timers. The tests spin the event loop with drain, waitFor or waitUntil, because delivery to the
 * context happens only there.
 */
#include "models/kit/Continuations.h"
#include "models/kit/GuiThreadProgress.h"
#include "models/kit/ManualScheduler.h"
#include "models/kit/Pools.h"
#include "models/kit/TaskSlot.h"

#include "app/support/Gate.h"
#include "app/support/Waiting.h"
#include "app/support/Watchdog.h"

#include <QCoreApplication>
#include <QPromise>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace brimvale {
namespace {

using testsupport::drain;
using testsupport::Gate;
using testsupport::waitFor;
using testsupport::waitUntil;
using testsupport::Watchdog;

// restart() stops the previous token and hands out a fresh one. cancel() stops the current token
// but keeps the task, so hasTask() stays true. A new slot has no task, and its token is not
// stopped.
TEST(TaskSlot, RestartStopsTheTaskBeforeAndCancelKeepsTheHandle) {
    TaskSlot slot;
    EXPECT_FALSE(slot.hasTask());
    EXPECT_FALSE(slot.token().stop_requested());

    const std::stop_token first = slot.restart();
    const std::stop_token second = slot.restart();
    EXPECT_TRUE(first.stop_requested());
    EXPECT_FALSE(second.stop_requested());

    slot.cancel();
    EXPECT_TRUE(second.stop_requested());
    EXPECT_TRUE(slot.hasTask());
    EXPECT_TRUE(slot.token().stop_requested());
}

TEST(Pools, JobsRunOffTheGuiThreadOnTheirPool) {
    const QThread* gui = QThread::currentThread();
    for (const Priority priority : {Priority::utility, Priority::normal, Priority::userInitiated}) {
        // Each job checks that it runs off the GUI thread and that Qt's global pool has no active
        // threads, so the kit's pools are separate from the global instance.
        const auto ranOff = waitFor(detached(priority, [gui] {
            return QThread::currentThread() != gui &&
                   QThreadPool::globalInstance()->activeThreadCount() == 0;
        }));
        ASSERT_TRUE(ranOff.has_value());
        EXPECT_TRUE(*ranOff);
    }
    // Only utility and userInitiated are mapped here, with userInitiated going to the jobs pool.
    // Utility is capped at 2 threads and jobs has at least 8.
    EXPECT_EQ(&pools::forPriority(Priority::utility), &pools::utility());
    EXPECT_EQ(&pools::forPriority(Priority::userInitiated), &pools::jobs());
    EXPECT_GE(pools::jobs().maxThreadCount(), 8);
    EXPECT_EQ(pools::utility().maxThreadCount(), 2);
}

// drain() must wait through a chain that passes through another Continuations object, and through
// a continuation added from inside one of its own continuations.
TEST(Continuations, DrainReturnsOnceTheJobsEndedAndEveryContinuationRan) {
    QObject owner;
    QObject other;
    Continuations continuations(&owner);
    Continuations others(&other);
    const Gate release;
    std::vector<std::string> ran;
    // Another object's continuation that ours waits for, and one of ours that continues a new
    // job of its own.
    const auto theirs = others.then(detached(Priority::normal,
                                             [release] {
                                                 // The job blocks until the opener thread opens the
                                                 // gate after 50 ms, so drain() begins while work is
                                                 // still pending.
                                                 release.wait();
                                                 return 1;
                                             }),
                                    [&](int value) {
                                        ran.push_back("theirs");
                                        return value;
                                    });
    const auto ours = continuations.then(theirs, [&](int value) {
        ran.push_back("ours");
        // This adds a new pending entry while drain() is running. The value 1 + 1 gives "next 2".
        continuations.then(detached(Priority::normal, [value] { return value + 1; }),
                           [&](int next) { ran.push_back("next " + std::to_string(next)); });
    });
    // Only continuations attached through this object are counted; theirs belongs to others.
    EXPECT_EQ(continuations.pending(), 1);

    std::thread opener([release] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release.open();
    });
    {
        // Fails the test if draining has not finished after 10 seconds.
        const Watchdog guard(std::chrono::seconds(10), "draining");
        continuations.drain();
    }
    opener.join();
    EXPECT_EQ(ran, (std::vector<std::string>{"theirs", "ours", "next 2"}));
    EXPECT_TRUE(ours.isFinished());
    EXPECT_EQ(continuations.pending(), 0);
    // Drains others too, so none of its work outlives the objects on this stack.
    others.drain();
}

// A continuation attached at the moment another thread finishes its job runs once and hands its
// value on; Qt's own `then` may run it twice there and crash on the second run.
TEST(ContinueOn, AContinuationAttachedWhileItsJobFinishesRunsOnce) {
    QObject context;
    int calls = 0;
    int total = 0;
    for (int round = 0; round < 20000; ++round) {
        QPromise<int> job;
        job.start();
        std::atomic<int> step = 0;
        // Handshake: the worker sets step 1, then waits until the main thread sets 2, just before
        // it attaches the continuation.
        std::thread worker([&job, &step, round] {
            step = 1;
            while (step != 2) {
            }
            // A varying delay, so the two threads meet at every point of the finishing.
            for (int spin = round % 64; spin > 0; --spin) {
                std::atomic_signal_fence(std::memory_order_seq_cst);
            }
            job.addResult(round);
            job.finish();
        });
        while (step != 1) {
        }
        step = 2;
        const QFuture<int> next = continueOn(&context, job.future(), [&](int value) {
            ++calls;
            return value;
        });
        worker.join();
        ASSERT_TRUE(waitFor(next).has_value());
        total += next.result() == round ? 1 : 0;
        // calls is cumulative over all rounds, so round + 1 means exactly one run in every round
        // so far.
        ASSERT_EQ(calls, round + 1);
    }
    EXPECT_EQ(total, 20000);
}

// Cancelled jobs skip the call and cancel what follows; a context that goes first leaves the
// follower cancelled, never waiting.
TEST(ContinueOn, CancelledJobsAndAContextThatGoesFirstEndTheFollowerCancelled) {
    bool ran = false;
    {
        QObject context;
        QPromise<int> job;
        job.start();
        job.future().cancel();
        job.finish();
        const QFuture<int> next = continueOn(&context, job.future(), [&](int value) {
            ran = true;
            return value;
        });
        EXPECT_TRUE(next.isFinished());
        EXPECT_TRUE(next.isCanceled());
    }
    QPromise<int> job;
    job.start();
    QFuture<int> next;
    {
        QObject context;
        next = continueOn(&context, job.future(), [&](int value) {
            ran = true;
            return value;
        });
    }
    testsupport::drain();
    EXPECT_TRUE(next.isFinished());
    EXPECT_TRUE(next.isCanceled());
    job.addResult(1);
    job.finish();
    testsupport::drain();
    EXPECT_FALSE(ran);
}

TEST(GuiThreadProgress, EveryReportReachesTheGuiThreadInOrder) {
    QObject context;
    std::vector<ferrow::ScanProgress> received;
    bool allOnGui = true;
    const auto callback = guiThreadProgress(&context, [&](const ferrow::ScanProgress& progress) {
        allOnGui = allOnGui && QThread::currentThread() == QCoreApplication::instance()->thread();
        received.push_back(progress);
    });

    // All 100 reports are posted from the worker and delivered only when drain() runs the GUI
    // event loop. They arrive one by one and in order.
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            callback({i / 100.0, "step " + std::to_string(i)});
        }
    });
    worker.join();
    EXPECT_TRUE(received.empty()); // nothing runs on the caller's thread
    drain();

    ASSERT_EQ(received.size(), 100u); // nothing coalesced
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(received[static_cast<std::size_t>(i)].message, "step " + std::to_string(i));
    }
    EXPECT_TRUE(allOnGui);
}

TEST(GuiThreadProgress, ReportsForAContextThatIsGoneAreDropped) {
    int handled = 0;
    auto context = std::make_unique<QObject>();
    const auto callback =
        guiThreadProgress(context.get(), [&](const ferrow::ScanProgress&) { ++handled; });
    // Posted while the context is still alive, this report is dropped too, because delivery only
    // happens in drain(), after the context is gone.
    callback({0.5, "posted before"});
    context.reset();
    std::thread([&] { callback({1.0, "posted after"}); }).join();
    drain();
    EXPECT_EQ(handled, 0);
}

TEST(ManualScheduler, RunsWhatFallsDueInTimeOrder) {
    ManualScheduler scheduler;
    QObject context;
    std::vector<std::string> log;
    // Times are virtual milliseconds, and advance() is relative: 999 and then 1001 reach 2000.
    scheduler.after(1500, &context,
                    [&] { log.push_back("quit at " + std::to_string(scheduler.now())); });
    auto repeat = scheduler.every(
        1000, &context, [&] { log.push_back("sample at " + std::to_string(scheduler.now())); });
    // Fires at 0 during advance(999). The nested call it schedules at 200 also falls within that
    // advance, so it runs there too.
    scheduler.after(0, &context, [&] {
        // Scheduled from a call: runs within the same advance when it falls due.
        scheduler.after(200, &context,
                        [&] { log.push_back("nested at " + std::to_string(scheduler.now())); });
    });

    scheduler.advance(999);
    EXPECT_EQ(log, (std::vector<std::string>{"nested at 200"}));
    scheduler.advance(1001);
    EXPECT_EQ(log, (std::vector<std::string>{"nested at 200", "sample at 1000", "quit at 1500",
                                             "sample at 2000"}));

    // Once the repeat is stopped, advancing adds nothing. pending() is 0 because the fired
    // one-shot calls and the stopped repeat are no longer held.
    repeat.stop();
    scheduler.advance(5000);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(scheduler.pending(), 0u);
}

// Three ways to stop calls: the context is destroyed, a Repeat handle is discarded at once, and a
// handle goes out of scope. None of the calls runs, even with a live context.
TEST(ManualScheduler, CallsOfAContextThatIsGoneAndRepeatsLetGoDoNotRun) {
    ManualScheduler scheduler;
    int calls = 0;
    {
        QObject context;
        scheduler.after(10, &context, [&] { ++calls; });
        scheduler.every(10, &context, [&] { ++calls; }); // the handle is let go at once
    }
    QObject alive;
    {
        auto repeat = scheduler.every(10, &alive, [&] { ++calls; });
    }
    scheduler.advance(100);
    EXPECT_EQ(calls, 0);
}

// Real timers fire every 5 ms. After stop(), a 30 ms sleep and a drain let any timer event that
// was already queued be handled, yet the count must not grow.
TEST(SystemScheduler, RunsOnQtTimersUntilStopped) {
    Scheduler& scheduler = Scheduler::system();
    QObject context;
    bool once = false;
    int repeats = 0;
    scheduler.after(5, &context, [&] { once = true; });
    Scheduler::Repeat repeat = scheduler.every(5, &context, [&] { ++repeats; });
    ASSERT_TRUE(waitUntil([&] { return once && repeats >= 2; }));
    repeat.stop();
    const int stoppedAt = repeats;
    QThread::msleep(30);
    drain();
    EXPECT_EQ(repeats, stoppedAt);
}

} // namespace
} // namespace brimvale
