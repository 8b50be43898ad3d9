// Every removal runs through the application state's removal flow: a module's removal is pending
// for its module until its outcome was reported, however it ended, and the flow is busy while any
// runs. Removals handed to the flow as the module models hand theirs, and the real Cleanup model
// over the test home, held at a gate where it would move the items.
#include "models/AppModel.h"
#include "models/RemovalFlow.h"
#include "models/modules/CleanupModel.h"

#include "app/support/AppFixture.h"
#include "app/support/HeldRemovals.h"
#include "app/support/Waiting.h"

#include <QPromise>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace brimvale {
namespace {

using namespace testsupport;

// A removal whose end the test decides.
struct Pending {
    QPromise<ferrow::CleanOutcome> promise;

    Pending() { promise.start(); }
    QFuture<ferrow::CleanOutcome> future() { return promise.future(); }
    void finish(const ferrow::CleanOutcome& outcome) {
        promise.addResult(outcome);
        promise.finish();
    }
};

ferrow::CleanOutcome removedOne(const std::string& path, std::int64_t size) {
    ferrow::CleanOutcome outcome;
    outcome.addRemoved(path, size);
    return outcome;
}

QString toastText(const AppModel& model) {
    return model.toast() ? model.toast()->message : QString();
}

TEST(RemovalFlow, TwoRemovalsAtOnceArePendingEachUntilItsOwnReport) {
    AppFixture app;
    const auto model = app.make();
    RemovalFlow& flow = model->removals();
    QSignalSpy busy(&flow, &RemovalFlow::busyChanged);
    QSignalSpy pending(&flow, &RemovalFlow::pendingChanged);

    Pending cleanup;
    Pending clutter;
    flow.run(Module::cleanup, cleanup.future(), QStringLiteral("Freed"));
    flow.run(Module::clutter, clutter.future(), QStringLiteral("Freed"));
    EXPECT_TRUE(flow.isPending(Module::cleanup));
    EXPECT_TRUE(flow.isPending(Module::clutter));
    EXPECT_FALSE(flow.isPending(Module::photos));
    EXPECT_TRUE(flow.isBusy());
    EXPECT_TRUE(model->isRemoving());
    EXPECT_EQ(busy.count(), 1);
    EXPECT_EQ(pending.count(), 2);

    clutter.finish(removedOne("/home/a/big.iso", 3'000'000));
    ASSERT_TRUE(waitUntil([&] { return !flow.isPending(Module::clutter); }));
    EXPECT_EQ(toastText(*model), QStringLiteral("Freed 3 MB \u00B7 1 item"));
    EXPECT_TRUE(flow.isPending(Module::cleanup));
    EXPECT_TRUE(flow.isBusy());
    EXPECT_EQ(busy.count(), 1);

    cleanup.finish(removedOne("/home/a/cache", 2'000));
    ASSERT_TRUE(waitUntil([&] { return !flow.isBusy(); }));
    EXPECT_EQ(toastText(*model), QStringLiteral("Freed 2 KB \u00B7 1 item"));
    EXPECT_FALSE(flow.isPending(Module::cleanup));
    EXPECT_FALSE(model->isRemoving());
    EXPECT_EQ(busy.count(), 2);
    ASSERT_EQ(pending.count(), 4);
    EXPECT_EQ(pending.at(2).at(0).value<Module>(), Module::clutter);
    EXPECT_EQ(pending.at(3).at(0).value<Module>(), Module::cleanup);
}

// A module model's removal reaches the flow by itself: its module is pending from the start until
// the toast says what went, and a removal that took nothing is an error toast all the same.
TEST(RemovalFlow, AModulesRemovalIsPendingUntilItsOutcomeIsReported) {
    AppFixture app;
    auto junk = std::make_shared<HeldCleanups>();
    EngineServices engines = EngineServices::standard();
    engines.junk = junk;
    const auto model = app.make(engines);
    RemovalFlow& flow = model->removals();
    // When the pending state ended, what the toast said.
    std::vector<QString> toastsAtEnd;
    QObject::connect(&flow, &RemovalFlow::pendingChanged, [&](Module module) {
        if (module == Module::cleanup && !flow.isPending(module)) {
            toastsAtEnd.push_back(toastText(*model));
        }
    });

    const ferrow::JunkItem cache = cacheItem(app.home, "app.cache", 4096);
    model->cleanup().clean({cache}, "Cleanup");
    ASSERT_TRUE(junk->entered.wait());
    drain();
    EXPECT_TRUE(flow.isPending(Module::cleanup));
    EXPECT_FALSE(model->toast().has_value());
    junk->release.open();
    ASSERT_TRUE(waitUntil([&] { return !flow.isBusy(); }));
    ASSERT_EQ(toastsAtEnd.size(), 1u);
    EXPECT_TRUE(toastsAtEnd[0].startsWith(QStringLiteral("Moved ")))
        << toastsAtEnd[0].toStdString();
    ASSERT_TRUE(model->toast().has_value());
    EXPECT_TRUE(model->toast()->offersPutBack());

    // The same item again: it is gone, so nothing was removed and the toast says why.
    model->cleanup().clean({cache}, "Cleanup");
    ASSERT_TRUE(waitUntil([&] { return !flow.isBusy(); }));
    ASSERT_EQ(toastsAtEnd.size(), 2u);
    EXPECT_EQ(toastsAtEnd[1], QStringLiteral("Nothing was removed. No such file or directory: "
                                             "~/Library/Caches/app.cache."));
    EXPECT_TRUE(model->toast()->isError);
    EXPECT_FALSE(flow.isPending(Module::cleanup));
}

// A removal that ends without an outcome (an error thrown on the way, or cancelled because its
// model went) still ends its module's pending state and the flow's business; an error says so.
TEST(RemovalFlow, ARemovalWithoutAnOutcomeStillEnds) {
    struct Case {
        const char* name;
        std::function<void(QPromise<ferrow::CleanOutcome>&)> end;
        std::optional<QString> toast;
    };
    const std::vector<Case> cases{
        {"an exception",
         [](QPromise<ferrow::CleanOutcome>& promise) {
             promise.setException(
                 std::make_exception_ptr(std::runtime_error("the disk went away")));
         },
         QStringLiteral("The removal stopped unexpectedly: the disk went away.")},
        {"something thrown that is no exception",
         [](QPromise<ferrow::CleanOutcome>& promise) {
             promise.setException(std::make_exception_ptr(42));
         },
         QStringLiteral("The removal stopped unexpectedly.")},
        {"a cancellation",
         [](QPromise<ferrow::CleanOutcome>& promise) { promise.future().cancel(); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppFixture app;
        const auto model = app.make();
        RemovalFlow& flow = model->removals();
        QSignalSpy busy(&flow, &RemovalFlow::busyChanged);
        Pending removal;
        flow.run(Module::photos, removal.future(), QStringLiteral("Deleted"));
        EXPECT_TRUE(flow.isPending(Module::photos));

        c.end(removal.promise);
        removal.promise.finish();
        ASSERT_TRUE(waitUntil([&] { return !flow.isBusy(); }));
        EXPECT_FALSE(flow.isPending(Module::photos));
        EXPECT_EQ(busy.count(), 2);
        if (c.toast) {
            ASSERT_TRUE(model->toast().has_value());
            EXPECT_EQ(model->toast()->message, *c.toast);
            EXPECT_TRUE(model->toast()->isError);
        } else {
            EXPECT_FALSE(model->toast().has_value());
        }
    }
}

} // namespace
} // namespace brimvale
