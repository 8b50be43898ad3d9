// Show in Folder: the desktop's answer is awaited on a worker while the GUI thread keeps turning,
// and only an answer that showed nothing reaches the user, as an error toast naming the item.
#include "models/AppModel.h"
#include "models/Reveal.h"
#include "models/kit/CallLater.h"
#include "models/modules/PerformanceModel.h"

#include "app/support/AppFixture.h"
#include "app/support/Gate.h"
#include "app/support/Waiting.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <string>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using ferrow::platform::RevealOutcome;

TEST(RevealTest, WaitsOffTheGuiThreadAndTellsOnlyWhenNothingShowed) {
    struct Case {
        RevealOutcome outcome;
        bool told;
    };
    for (const Case& each :
         {Case{RevealOutcome::shownInFileManager, false}, Case{RevealOutcome::openedFolder, false},
          Case{RevealOutcome::failed, true}}) {
        SCOPED_TRACE(static_cast<int>(each.outcome));
        testsupport::AppFixture fixture;
        const auto app = fixture.make();
        ferrow::LaunchItem item;
        item.url = fixture.home.file(".config/autostart/Sync Helper.desktop", 10);

        QThread* const gui = QCoreApplication::instance()->thread();
        const testsupport::Gate answer;
        std::atomic<bool> askedOnGui = false;
        std::atomic<bool> asked = false;
        std::string askedFor;
        const ScopedRevealCall call([&](const std::string& path) {
            askedFor = path;
            asked = true;
            // Held until the test lets it go, unless it blocks the GUI thread (which fails below).
            if (QThread::currentThread() == gui) {
                askedOnGui = true;
            } else {
                answer.wait();
            }
            return each.outcome;
        });

        const QFuture<void> revealed = app->performance().reveal(item);
        // The event loop keeps turning while the desktop has not answered.
        bool turned = false;
        callLater(app.get(), [&] { turned = true; });
        ASSERT_TRUE(testsupport::waitUntil([&] { return turned && asked; }));
        EXPECT_FALSE(askedOnGui);
        EXPECT_FALSE(app->toast().has_value());

        answer.open();
        ASSERT_TRUE(testsupport::waitFor(revealed));
        EXPECT_EQ(askedFor, item.url);
        if (each.told) {
            ASSERT_TRUE(app->toast().has_value());
            EXPECT_TRUE(app->toast()->isError);
            EXPECT_EQ(app->toast()->message.toStdString(),
                      "Could not show \u201CSync Helper.desktop\u201D in a folder: no file manager "
                      "or program that opens folders answered.");
        } else {
            EXPECT_FALSE(app->toast().has_value());
        }
    }
}

} // namespace
} // namespace brimvale
