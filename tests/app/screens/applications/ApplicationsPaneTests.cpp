// The Leftovers and Updates tabs of the Applications screen, driven through the real widgets.
#include "screens/applications/OrphansPane.h"
#include "screens/applications/UpdatesPane.h"

#include "WidgetProbe.h"
#include "app/support/ApplicationsTest.h"
#include "app/support/Waiting.h"
#include "design/chrome/ModuleIntro.h"
#include "design/progress/ScanningView.h"
#include "design/results/CheckAllPair.h"
#include "design/results/EmptyResult.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/ScanButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "models/modules/ApplicationsModel.h"
#include "platform/fs/PathChecks.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace testsupport;

using ApplicationsPaneTest = ApplicationsTest;

TEST_F(ApplicationsPaneTest, LeftoversReviewSelectionAndRemoval) {
    // Another application of the maker "com.maker" is installed, so its gone tool is careful.
    apps.bundle("Suite", "com.maker.suite");
    const std::string careful = apps.libraryFolder("Caches/com.maker.oldtool", 8192);
    const std::string cache = apps.libraryFolder("Caches/com.gone.mixer", 20000);
    const std::string prefs = apps.libraryFile("Preferences/com.gone.mixer.plist");
    ASSERT_TRUE(waitFor(model().scan()));
    OrphansPane pane(state->apps().removals());
    prepare(pane, QSize(900, 500));

    EXPECT_FALSE(pane.trashButton()->isEnabled());
    ASSERT_NE(pane.checkBox("com.maker.oldtool"), nullptr);
    pane.checkBox("com.maker.oldtool")->click();
    EXPECT_EQ(model().removals().orphanSelection(), (std::set<std::string>{"com.maker.oldtool"}));
    EXPECT_TRUE(pane.trashButton()->isEnabled());

    // Select Review Items checks exactly the review groups: the careful one goes off.
    pane.reviewButton()->click();
    EXPECT_EQ(model().removals().orphanSelection(), (std::set<std::string>{"com.gone.mixer"}));
    EXPECT_FALSE(pane.checkBox("com.maker.oldtool")->isChecked());
    EXPECT_TRUE(pane.checkBox("com.gone.mixer")->isChecked());

    pane.trashButton()->click();
    EXPECT_FALSE(pane.trashButton()->isEnabled()); // until the removal is reported
    ASSERT_TRUE(waitUntil([&] { return state->toast().has_value(); }));
    // Moved, not freed: the space comes back when the Trash is emptied.
    EXPECT_TRUE(state->toast()->message.startsWith(QStringLiteral("Moved ")));
    EXPECT_FALSE(ferrow::paths::exists(cache));
    EXPECT_FALSE(ferrow::paths::exists(prefs));
    EXPECT_TRUE(ferrow::paths::exists(careful));
    drain();
    EXPECT_EQ(pane.checkBox("com.gone.mixer"), nullptr);
    EXPECT_FALSE(pane.trashButton()->isEnabled());
    EXPECT_TRUE(pane.checkAllButtons()->checkAllButton()->isEnabled());
}

TEST_F(ApplicationsPaneTest, NoLeftoversShowsTheEmptyResultAndTheBar) {
    OrphansPane pane(state->apps().removals());
    prepare(pane, QSize(900, 500));
    auto* empty = pane.findChild<EmptyResult*>();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->titleView()->text(), QStringLiteral("No leftovers"));
    EXPECT_FALSE(pane.checkAllButtons()->checkAllButton()->isEnabled());
    EXPECT_FALSE(pane.checkAllButtons()->uncheckAllButton()->isEnabled());
    EXPECT_FALSE(pane.trashButton()->isEnabled());
}

// Receives the addresses the Update buttons open.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

TEST_F(ApplicationsPaneTest, AFakeSourceAnswersOneNewerVersionAndThePaneShowsIt) {
    apps.bundle("Editor", "com.example.editor", 8192, false, "https://example.com/feed.xml");
    apps.bundle("Notes", "com.example.notes");
    ASSERT_TRUE(waitFor(model().scan()));
    Gate answer;
    engine->updateSource = [&](const std::vector<ferrow::InstalledApp>& list,
                               const ferrow::ProgressHandler& progress) {
        answer.wait();
        progress({0.5, "Checking 1 of 1"});
        ferrow::UpdateCheckResult found;
        for (const auto& app : list) {
            if (app.name == "Editor") {
                found.updates.push_back(
                    {app, "2.0", "Developer", "https://example.com/editor-2.0.tgz"});
                ++found.checked;
            }
        }
        return found;
    };
    UpdatesPane pane(state->apps().updates(), state->apps().inventory());
    prepare(pane, QSize(900, 500));
    EXPECT_EQ(pane.currentPage(), pane.intro());
    QTest::mouseClick(pane.intro()->button(), Qt::LeftButton, {},
                      pane.intro()->button()->rect().center());
    EXPECT_EQ(pane.currentPage(), static_cast<QWidget*>(pane.scanning()));
    answer.open();
    ASSERT_TRUE(waitUntil([&] { return model().updates().phase().isDone(); }));
    drain();

    QStringList texts;
    for (auto* view : pane.currentPage()->findChildren<TextView*>()) {
        texts << view->text();
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("Editor")));
    EXPECT_TRUE(texts.contains(QStringLiteral("1.0 \u2192 2.0 \u00B7 Developer")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Notes")));

    LinkCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    auto* update = pane.currentPage()->findChild<SecondaryButton*>();
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->text(), QStringLiteral("Update"));
    update->click();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(catcher.opened, (QList<QUrl>{QUrl("https://example.com/editor-2.0.tgz")}));
}

// A check that could not ask a source says which apps were not checked and why, and never that
// everything is up to date when nothing answered.
TEST_F(ApplicationsPaneTest, AppsWhoseSourceCouldNotBeAskedAreNotCheckedWithTheReason) {
    apps.bundle("Editor", "com.example.editor", 8192, false, "https://example.com/feed.xml");
    apps.bundle("Notes", "com.example.notes", 8192, false, "https://example.com/notes.xml");
    ASSERT_TRUE(waitFor(model().scan()));
    const auto named = [&](const std::string& name) {
        for (const auto& app : model().inventory().apps()) {
            if (app.name == name) {
                return app;
            }
        }
        ADD_FAILURE() << name;
        return ferrow::InstalledApp{};
    };
    const struct {
        const char* name;
        ferrow::UpdateCheckResult answer;
        QString title; // of the empty result; none when an update is listed
        QString says;
    } cases[] = {
        {"offline",
         {{},
          {{named("Editor"), "no network connection"}, {named("Notes"), "no network connection"}},
          0},
         QStringLiteral("Not checked"),
         QStringLiteral("Not checked: no network connection (Editor, Notes).")},
        {"one source answered",
         {{}, {{named("Notes"), "flatpak is not installed"}}, 1},
         QStringLiteral("No updates found"),
         QStringLiteral("Not checked: flatpak is not installed (Notes).")},
        {"an update and a failing feed",
         {{{named("Editor"), "2.0", "Developer", std::nullopt}},
          {{named("Notes"), "its update feed did not answer"}},
          1},
         QString(),
         QStringLiteral("Not checked: its update feed did not answer (Notes).")},
    };
    UpdatesPane pane(state->apps().updates(), state->apps().inventory());
    prepare(pane, QSize(900, 500));
    for (const auto& c : cases) {
        engine->updateSource = [&](const std::vector<ferrow::InstalledApp>&,
                                   const ferrow::ProgressHandler&) { return c.answer; };
        ASSERT_TRUE(waitFor(model().checkUpdates())) << c.name;
        drain();
        QStringList texts;
        for (auto* view : pane.currentPage()->findChildren<TextView*>()) {
            texts << view->text();
        }
        auto* empty = qobject_cast<EmptyResult*>(pane.currentPage());
        if (c.title.isEmpty()) {
            EXPECT_EQ(empty, nullptr) << c.name;
            EXPECT_TRUE(texts.join('\n').contains(c.says))
                << c.name << ": " << texts.join('|').toStdString();
        } else {
            ASSERT_NE(empty, nullptr) << c.name;
            EXPECT_EQ(empty->titleView()->text(), c.title) << c.name;
            EXPECT_EQ(empty->kind(), c.answer.checked == 0 ? EmptyResult::Kind::failure
                                                           : EmptyResult::Kind::nothingFound)
                << c.name;
            EXPECT_TRUE(empty->messageView()->text().contains(c.says))
                << c.name << ": " << empty->messageView()->text().toStdString();
        }
        EXPECT_FALSE(texts.join(' ').contains(QStringLiteral("up to date"), Qt::CaseInsensitive))
            << c.name;
    }
}

} // namespace
} // namespace brimvale

#include "ApplicationsPaneTests.moc"
