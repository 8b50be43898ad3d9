// Show in Folder: the desktop's answer is awaited on a worker while the GUI thread keeps turning,
// and only an answer that showed nothing reaches the user, as an error toast naming the item.
#include "models/AppModel.h"
#include "models/PathTexts.h"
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
#include <vector>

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

// The toast names the item as the user reads names: on one line, whatever bytes the name has.
TEST(RevealTest, TheFailureNamesTheItemOnOneLine) {
    struct Case {
        std::string what;
        std::string path;
        QString name; // as the text shows it
    };
    const std::vector<Case> cases{
        {"plain", "/home/user/Photos/Beach 2019.jpg", QStringLiteral("Beach 2019.jpg")},
        {"line break", "/home/user/notes\nfor later.txt",
         pathtexts::oneLine("notes\nfor later.txt")},
        {"carriage return", "/home/user/a\rb", pathtexts::oneLine("a\rb")},
        {"not UTF-8", "/home/user/caf\xE9.txt",
         pathtexts::oneLine(QStringLiteral(u"caf\uFFFD.txt"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = Reveal::failureText(c.path);
        EXPECT_TRUE(text.contains(QStringLiteral(u"\u201C") + c.name + QStringLiteral(u"\u201D")))
            << text.toStdString();
        for (const QChar character : text) {
            EXPECT_TRUE(character.isPrint() || character == QLatin1Char(' '))
                << "unprintable U+" << std::hex << int(character.unicode());
        }
    }
}

} // namespace
} // namespace brimvale
