// Uninstalling an application whose removal runs as the administrator (a system Flatpak
// application here): not offered without the administrator prompt, and a refused or cancelled
// prompt leaves the application and its files where they were and says so.
#include "screens/applications/ApplicationsScreen.h"

#include "WidgetProbe.h"
#include "app/support/ApplicationsTest.h"
#include "app/support/Waiting.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/text/TextView.h"
#include "models/modules/ApplicationsModel.h"
#include "platform/Environment.h"
#include "platform/fs/PathChecks.h"
#include "screens/applications/AppInspector.h"
#include "screens/applications/AppTableModel.h"
#include "screens/applications/UninstallerPane.h"
#include "support/FakeAdminBackend.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace testsupport;

// The same text is expected as the disabled button's tooltip and as visible text in the inspector.
const QString missingPrompt =
    QStringLiteral("Needs the administrator prompt (pkexec), which is not installed.");

class SystemAppUninstall : public ApplicationsTest {
protected:
    // Plants Paint as a system Flatpak whose url is a file under the fixture home, plus a Caches
    // folder named after its id to serve as a leftover.
    SystemAppUninstall() {
        ferrow::InstalledApp paint = plantedApp("Paint Studio", "org.example.Paint", 50'000);
        paint.origin = ferrow::InstalledApp::Origin::flatpakSystem;
        paint.url = fixture.home.file("flatpak/app/org.example.Paint/current", 50'000);
        app = paint;
        leftover = apps.libraryFolder("Caches/org.example.Paint");
        // One scan for each time the screen is opened.
        engine->plantedScans = {{paint}, {paint}};
    }

    // The screen with the application focused and its inspector filled in.
    std::unique_ptr<ApplicationsScreen> focused() {
        // Scans first so that the screen opens with the application listed.
        EXPECT_TRUE(waitFor(model().scan()));
        auto screen = std::make_unique<ApplicationsScreen>(*state);
        prepare(*screen, QSize(1000, 700));
        pane = qobject_cast<UninstallerPane*>(screen->pane());
        // Selects the application's row. rowOf is dereferenced unchecked, so the scan must have
        // listed the application.
        pane->table()->selectRow(*pane->rows()->rowOf(app.url));
        // Waits until the uninstall button exists and the leftovers have finished loading, so the
        // leftover selection is complete before a test acts.
        EXPECT_TRUE(waitUntil([&] {
            return pane->inspector()->uninstallButton() != nullptr &&
                   !model().removals().loadingLeftovers();
        }));
        drain();
        return screen;
    }

    ferrow::InstalledApp app;
    std::string leftover;
    UninstallerPane* pane = nullptr;
};

TEST_F(SystemAppUninstall, WithoutThePromptUninstallIsNotOfferedAndSaysWhy) {
    const ferrow::testsupport::TempDir dir;
    // Copies the current environment, drops the admin backend and points pkexec at a path in the
    // temp folder that is never created. The scope applies this environment until the test ends.
    ferrow::platform::Environment environment = *ferrow::platform::Environment::current();
    environment.adminBackend.reset();
    environment.commands["pkexec"] = dir / "no-pkexec";
    const ferrow::platform::ScopedEnvironment scope(std::move(environment));

    const auto screen = focused();
    PrimaryButton* uninstall = pane->inspector()->uninstallButton();
    EXPECT_FALSE(uninstall->isEnabled());
    EXPECT_EQ(uninstall->toolTip(), missingPrompt);
    bool said = false;
    for (const TextView* text : pane->inspector()->findChildren<TextView*>()) {
        // Passes only if some TextView has exactly the text and is visible within the inspector; a
        // hidden copy does not count.
        said = said || (text->text() == missingPrompt && text->isVisibleTo(pane->inspector()));
    }
    EXPECT_TRUE(said);
    QTest::mouseClick(uninstall, Qt::LeftButton, {}, uninstall->capsuleRect().center().toPoint());
    // A click on the disabled button opens no confirmation.
    EXPECT_EQ(pane->confirmation(), nullptr);
}

TEST_F(SystemAppUninstall, ARefusedPromptRemovesNothingAndSaysSo) {
    // name labels the trace, answer scripts the fake backend's reply before the run, and said is a
    // fragment the error toast must contain.
    struct Case {
        const char* name;
        std::function<void(ferrow::testsupport::FakeAdminBackend&)> answer;
        QString said;
    };
    const std::vector<Case> cases{
        {"refused",
         [](ferrow::testsupport::FakeAdminBackend& admin) {
             admin.answerFailed("Error executing command as another user: Not authorized");
         },
         QStringLiteral("Not authorized")},
        {"cancelled", [](ferrow::testsupport::FakeAdminBackend& admin) { admin.answerCancelled(); },
         QStringLiteral("cancelled")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fake backend for each case, installed only for that case's scope.
        auto admin = std::make_shared<ferrow::testsupport::FakeAdminBackend>();
        const auto scope = ferrow::testsupport::useAdminBackend(admin);
        c.answer(*admin);
        // Clearing the toast lets the wait below see only this case's toast.
        state->setToast(std::nullopt);
        const auto screen = focused();
        ASSERT_TRUE(
            model().removals().leftoverSelection().contains(leftover)); // would go with the app
        PrimaryButton* uninstall = pane->inspector()->uninstallButton();
        ASSERT_TRUE(uninstall->isEnabled());
        QTest::mouseClick(uninstall, Qt::LeftButton, {},
                          uninstall->capsuleRect().center().toPoint());
        ASSERT_NE(pane->confirmation(), nullptr);
        // Confirms by clicking the button labelled Uninstall in the dialog.
        for (auto* button : pane->confirmation()->buttons()) {
            if (button->text() == QStringLiteral("Uninstall")) {
                button->click();
            }
        }
        ASSERT_TRUE(waitUntil([&] { return state->toast().has_value(); }));
        EXPECT_TRUE(state->toast()->isError);
        EXPECT_TRUE(state->toast()->message.startsWith(QStringLiteral("Nothing was removed.")))
            << state->toast()->message.toStdString();
        EXPECT_TRUE(state->toast()->message.contains(c.said))
            << state->toast()->message.toStdString();
        // The backend was called exactly once, so one refused or cancelled prompt ends the run.
        EXPECT_EQ(admin->calls().size(), 1u);
        drain();
        // The application's file, its leftover and its table row all remain after the refusal.
        EXPECT_TRUE(ferrow::paths::exists(app.url));
        EXPECT_TRUE(ferrow::paths::exists(leftover));
        EXPECT_TRUE(pane->rows()->rowOf(app.url).has_value());
    }
}

} // namespace
} // namespace brimvale
