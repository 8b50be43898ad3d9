// What the uninstall of each kind of application promises and what it reports: an AppImage goes
// to the Trash and can be put back; a Flatpak application or a package is removed for good by its
// own tool, which the question, its button, the toast and the history all say, while the files
// the user checked go to the Trash.
#include "screens/applications/ApplicationsScreen.h"

#include "WidgetProbe.h"
#include "app/support/ApplicationsTest.h"
#include "app/support/Waiting.h"
#include "design/surfaces/PrimaryButton.h"
#include "host/trash/Trasher.h"
#include "models/modules/ApplicationsModel.h"
#include "platform/Environment.h"
#include "platform/desktop/DesktopServices.h"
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

#include <algorithm>

#include <sys/stat.h>

namespace brimvale {
namespace {

using namespace testsupport;
using Origin = ferrow::InstalledApp::Origin;

// Plants one installed application of a given origin, waits for the scan, focuses the app in the
// uninstaller and drives its uninstall through the confirmation dialog. tool writes small shell
// programs into a temporary folder to stand in for the flatpak and apt-get entries of the
// environment's command table. focusedOn leaves the pane in the `pane` field for the test body.
// The first test walks the three origins in one loop, checking the question, its destructive
// button, the toast and the trash history; the second checks that a missing flatpak disables the
// button.
class UninstallByKind : public ApplicationsTest {
protected:
    // A program of the command table that prints `output` and succeeds.
    std::string tool(const std::string& name, const std::string& output) const {
        // The script is written under tools_ and made executable with mode 0755 so the environment
        // can run it. `output` becomes printf's format, so escapes such as \n in it are expanded
        // by printf.
        const std::string path = tools_ / name;
        ferrow::testsupport::writeFile(path, "#!/bin/sh\nprintf '" + output + "'\n");
        ::chmod(path.c_str(), 0755);
        return path;
    }

    // The screen with `app` scanned, focused and its files listed.
    std::unique_ptr<ApplicationsScreen> focusedOn(const ferrow::InstalledApp& app) {
        // Scan results are appended, so in a loop each call adds its app to those planted before.
        engine->plantedScans.push_back({app});
        EXPECT_TRUE(waitFor(model().scan()));
        auto screen = std::make_unique<ApplicationsScreen>(*state);
        prepare(*screen, QSize(1000, 700));
        pane = qobject_cast<UninstallerPane*>(screen->pane());
        // The app's url is its row key, and it must be in the table after the scan.
        pane->table()->selectRow(*pane->rows()->rowOf(app.url));
        // The uninstall button existing and leftover loading being over together mean the
        // inspector is ready to click.
        EXPECT_TRUE(waitUntil([&] {
            return pane->inspector()->uninstallButton() != nullptr &&
                   !model().removals().loadingLeftovers();
        }));
        drain();
        return screen;
    }

    // Holds the fake command programs for the fixture's lifetime.
    ferrow::testsupport::TempDir tools_;
    // Set by focusedOn; null before it runs.
    UninstallerPane* pane = nullptr;
};

TEST_F(UninstallByKind, TheQuestionTheToastAndTheHistoryFollowTheKind) {
    // The fake admin backend is told to answer OK and is installed for as long as adminScope
    // lives.
    auto admin = std::make_shared<ferrow::testsupport::FakeAdminBackend>();
    admin->answerOk();
    const auto adminScope = ferrow::testsupport::useAdminBackend(admin);
    ferrow::platform::Environment environment = *ferrow::platform::Environment::current();
    // The fake flatpak prints nothing, and the fake apt-get prints a removal line naming imgview,
    // the package of the third case.
    environment.commands["flatpak"] = tool("flatpak", "");
    environment.commands["apt-get"] = tool("apt-get", "Remv imgview [3.2-1]\\n");
    // The altered command table applies while `scope` lives.
    const ferrow::platform::ScopedEnvironment scope(std::move(environment));

    struct Case {
        Origin origin;
        std::string name;
        std::string id;
        QString message; // a part of the question's text
        QString button;
        QString toastStart;
        bool putBack;
        std::string uninstallRecord; // "": the uninstall itself is not in the history
    };
    // Each case gives the origin, the wording the question, its button and the toast must show,
    // whether the toast offers to put things back, and the title of a separate uninstall record.
    const Case cases[] = {
        {Origin::appImage, "Editor", "Editor",
         QStringLiteral("The app and the selected files go to the Trash."),
         QStringLiteral("Move to Trash"), QStringLiteral("Uninstalled \u00B7 Moved "), true, ""},
        {Origin::flatpakUser, "Notes", "org.example.Notes",
         QStringLiteral("Flatpak uninstalls Notes (org.example.Notes). This can't be put back"),
         QStringLiteral("Uninstall"), QStringLiteral("Uninstalled with Flatpak \u00B7 "), false,
         "Uninstalled Notes (Flatpak)"},
        {Origin::package, "Image Viewer", "org.example.ImageViewer",
         QStringLiteral("removes the package imgview and nothing else"),
         QStringLiteral("Remove Package"), QStringLiteral("Removed package imgview \u00B7 "), false,
         "Uninstalled Image Viewer (package imgview)"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        ferrow::InstalledApp app = plantedApp(each.name, each.id, 90'000);
        app.origin = each.origin;
        // Each origin gets a file where its kind is installed: an AppImage file, a folder under
        // flatpak/app, or, for a package, a desktop entry plus the package name.
        switch (each.origin) {
        case Origin::appImage:
            app.url = fixture.home.file("Applications/Editor.AppImage", 90'000);
            break;
        case Origin::flatpakUser:
            app.url = fixture.home.file("flatpak/app/org.example.Notes/current", 90'000);
            break;
        default:
            app.package = "imgview";
            app.url = fixture.home.file("share/applications/imgview.desktop", 100);
            break;
        }
        // One leftover per case, named after the id, which the assertion below expects to be
        // checked by default.
        const std::string leftover = apps.libraryFolder("Caches/" + each.id);
        // Clearing the toast first makes the wait below see this case's toast, not the one left by
        // the previous case.
        state->setToast(std::nullopt);
        const auto screen = focusedOn(app);
        ASSERT_TRUE(model().removals().leftoverSelection().contains(leftover));

        PrimaryButton* uninstall = pane->inspector()->uninstallButton();
        QTest::mouseClick(uninstall, Qt::LeftButton, {},
                          uninstall->capsuleRect().center().toPoint());
        QMessageBox* question = pane->confirmation();
        ASSERT_NE(question, nullptr);
        EXPECT_TRUE(question->informativeText().contains(each.message))
            << question->informativeText().toStdString();
        EXPECT_EQ(question->informativeText().contains(QStringLiteral("go to the Trash")),
                  true) // the checked files do, whatever the kind
            << question->informativeText().toStdString();
        QAbstractButton* confirm = nullptr;
        for (QAbstractButton* button : question->buttons()) {
            // The confirm button is picked by its destructive role because its text differs by
            // kind; that text is then checked against the case.
            if (question->buttonRole(button) == QMessageBox::DestructiveRole) {
                confirm = button;
            }
        }
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->text(), each.button);
        confirm->click();

        ASSERT_TRUE(waitUntil([&] { return state->toast().has_value(); }));
        const Toast toast = *state->toast();
        EXPECT_FALSE(toast.isError) << toast.message.toStdString();
        EXPECT_TRUE(toast.message.startsWith(each.toastStart)) << toast.message.toStdString();
        // In every case the toast ends with a count of 2 items.
        EXPECT_TRUE(toast.message.endsWith(QStringLiteral("2 items")))
            << toast.message.toStdString();
        // Only the AppImage's toast mentions the Trash, matching whether it offers to put things
        // back.
        EXPECT_EQ(toast.message.contains(QStringLiteral("Trash")), each.putBack)
            << toast.message.toStdString();
        EXPECT_EQ(toast.offersPutBack(), each.putBack);
        drain();
        EXPECT_FALSE(ferrow::paths::exists(leftover)) << "the checked files went to the Trash";

        const auto history = ferrow::Trasher::shared().history();
        const auto titled = [&](const std::string& title) {
            // Looks a record up by title through a projection; history.end() means no record has
            // that title.
            return std::ranges::find(history, title, &ferrow::CleanRecord::title);
        };
        // An AppImage's record holds the application with its files.
        const auto data =
            titled(each.origin == Origin::appImage ? "Uninstalled " + each.name
                                                   : "Removed " + each.name + " leftovers");
        ASSERT_NE(data, history.end());
        EXPECT_TRUE(data->canPutBack());
        const auto uninstalled = titled(each.uninstallRecord);
        // For the AppImage no separate uninstall record is expected; for the other kinds it exists
        // and cannot be put back.
        if (each.uninstallRecord.empty()) {
            EXPECT_EQ(uninstalled, history.end());
        } else {
            ASSERT_NE(uninstalled, history.end());
            EXPECT_FALSE(uninstalled->canPutBack());
        }
    }
}

// Without flatpak a Flatpak application cannot be uninstalled: the button is off and says why,
// and no question is asked.
TEST_F(UninstallByKind, WithoutFlatpakAFlatpakIsNotOfferedAndSaysWhy) {
    ferrow::platform::Environment environment = *ferrow::platform::Environment::current();
    // flatpak points at a file that is never written, and the program folders hold only tools_, so
    // no flatpak is found.
    environment.commands["flatpak"] = tools_ / "no-flatpak";
    environment.programFolders = {tools_.path()};
    const ferrow::platform::ScopedEnvironment scope(std::move(environment));
    ferrow::InstalledApp notes = plantedApp("Notes", "org.example.Notes", 90'000);
    notes.origin = Origin::flatpakUser;
    notes.url = fixture.home.file("flatpak/app/org.example.Notes/current", 90'000);
    const auto screen = focusedOn(notes);
    PrimaryButton* uninstall = pane->inspector()->uninstallButton();
    // The button is still shown but disabled, with the text of serviceReason::flatpak as its
    // tooltip.
    EXPECT_FALSE(uninstall->isEnabled());
    EXPECT_EQ(uninstall->toolTip(), QString::fromLatin1(ferrow::platform::serviceReason::flatpak));
    // Clicking the disabled button opens no question, and the engine records no uninstall.
    QTest::mouseClick(uninstall, Qt::LeftButton, {}, uninstall->capsuleRect().center().toPoint());
    EXPECT_EQ(pane->confirmation(), nullptr);
    EXPECT_EQ(engine->uninstalls.load(), 0);
}

} // namespace
} // namespace brimvale
