// Applications show the icon their desktop entry names, found in a fixture icon theme below a
// fixture XDG data folder, in Flatpak's exported icons, at a path, or in a pixmaps folder; an
// application naming none, or one that cannot be found, shows its file's generic icon.
#include "common/AppIcons.h"

#include "IconThemeFixture.h"
#include "app/support/Waiting.h"
#include "design/results/FileIcon.h"
#include "models/PathTexts.h"
#include "platform/Environment.h"
#include "support/TempDir.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

namespace brimvale {
namespace {

using namespace ferrow::testsupport;
using Origin = ferrow::InstalledApp::Origin;

void writeEntry(const std::string& path, const std::string& body) {
    writeFile(path, "[Desktop Entry]\nType=Application\nName=App\n" + body);
}

// The icon once its lookup has ended; null when it did not end in time.
QIcon lookedUp(const ferrow::InstalledApp& app) {
    return testsupport::waitFor(AppIcons::lookUp(app)).value_or(QIcon());
}
QIcon lookedUpEntry(const std::string& entry) {
    return testsupport::waitFor(AppIcons::lookUpEntry(entry)).value_or(QIcon());
}

// The colour in the middle of the icon as drawn at 22 pixels.
QColor middle(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// A user's desktop in miniature: a data home and a system data folder with hicolor icons, a
// user's and a system Flatpak installation exporting icons, and AppImages in ~/Applications.
class AppIconsTest : public ::testing::Test {
protected:
    AppIconsTest() : scoped_(environment()) {
        testsupport::writeIconTheme(dir_ / "usr/share");
        testsupport::writeIconTheme(dir_ / "home/.local/share");
    }

    ferrow::platform::Environment environment() const {
        ferrow::platform::Environment env = *ferrow::platform::Environment::current();
        env.home = dir_ / "home";
        env.dataHome = dir_ / "home/.local/share";
        env.dataDirs = {dir_ / "usr/share"};
        env.flatpakUserInstallation = dir_ / "home/.local/share/flatpak";
        env.flatpakSystemInstallation = dir_ / "var/lib/flatpak";
        env.appImageFolders = {dir_ / "home/Applications"};
        return env;
    }
    // Icon names of this test process only: the icon theme of the machine has none of them.
    std::string unique(const std::string& name) const {
        return "brimvale-test-" + name + "-" + std::to_string(::getpid()) + "-" +
               std::to_string(++counter_);
    }
    std::string systemIcon(const std::string& name) const {
        return dir_ / ("usr/share/icons/hicolor/48x48/apps/" + name + ".png");
    }

    TempDir dir_;
    ferrow::platform::ScopedEnvironment scoped_;
    mutable int counter_ = 0;
};

TEST_F(AppIconsTest, EachKindOfApplicationShowsTheIconItsEntryNames) {
    struct Case {
        std::string what;
        ferrow::InstalledApp app;
        QColor expected;
    };
    std::vector<Case> cases;
    const auto package = [&](const std::string& id, const std::string& iconLine) {
        const std::string entry = dir_ / ("usr/share/applications/" + id + ".desktop");
        writeEntry(entry, iconLine);
        ferrow::InstalledApp app;
        app.url = entry;
        app.origin = Origin::package;
        app.package = id;
        return app;
    };

    // A package whose entry names an icon of the theme.
    const std::string viewerIcon = unique("viewer");
    ASSERT_TRUE(testsupport::writePng(systemIcon(viewerIcon), Qt::red));
    cases.push_back({"themed name", package("imgview", "Icon=" + viewerIcon + "\n"), Qt::red});

    // A name written with its extension is still the theme's icon.
    const std::string toolIcon = unique("tool");
    ASSERT_TRUE(testsupport::writePng(systemIcon(toolIcon), Qt::darkRed));
    cases.push_back(
        {"name with extension", package("tool", "Icon=" + toolIcon + ".png\n"), Qt::darkRed});

    // A path names the file itself.
    const std::string pathIcon = dir_ / "opt/editor/editor-icon.png";
    ASSERT_TRUE(testsupport::writePng(pathIcon, Qt::yellow));
    cases.push_back({"absolute path", package("editor", "Icon=" + pathIcon + "\n"), Qt::yellow});

    // An old-style icon in the pixmaps folder.
    const std::string legacyIcon = unique("legacy");
    ASSERT_TRUE(
        testsupport::writePng(dir_ / ("usr/share/pixmaps/" + legacyIcon + ".png"), Qt::magenta));
    cases.push_back(
        {"pixmaps folder", package("legacy", "Icon=" + legacyIcon + "\n"), Qt::magenta});

    // A Flatpak application of the user's and of the system's installation: their exported
    // entries name the icons exported beside them.
    for (const bool user : {true, false}) {
        const std::string installation =
            user ? dir_ / "home/.local/share/flatpak" : dir_ / "var/lib/flatpak";
        const std::string id = "org.example.Notes" + unique(user ? "user" : "system");
        makeDirs(installation + "/app/" + id + "/current/active/files");
        writeEntry(installation + "/exports/share/applications/" + id + ".desktop",
                   "Icon=" + id + "\n");
        const QColor color = user ? Qt::blue : Qt::cyan;
        ASSERT_TRUE(testsupport::writePng(
            installation + "/exports/share/icons/hicolor/48x48/apps/" + id + ".png", color));
        ferrow::InstalledApp app;
        app.url = installation + "/app/" + id;
        app.bundleID = id;
        app.origin = user ? Origin::flatpakUser : Origin::flatpakSystem;
        cases.push_back({user ? "user Flatpak" : "system Flatpak", app, color});
    }

    // An integrated AppImage: the entry written for it in the user's applications folder runs
    // it and names the icon taken out of it.
    const std::string appImage = dir_ / "home/Applications/Editor-2.1.0-x86_64.AppImage";
    writeFile(appImage, "not opened");
    const std::string embedded = unique("appimagekit-editor");
    ASSERT_TRUE(testsupport::writePng(
        dir_ / ("home/.local/share/icons/hicolor/48x48/apps/" + embedded + ".png"), Qt::green));
    writeEntry(dir_ / "home/.local/share/applications/other.desktop",
               "Exec=/usr/bin/other\nIcon=" + viewerIcon + "\n");
    writeEntry(dir_ / "home/.local/share/applications/appimagekit_0a1b-Editor.desktop",
               "Exec=\"" + appImage + "\" %U\nIcon=" + embedded + "\n");
    ferrow::InstalledApp editor;
    editor.url = appImage;
    editor.origin = Origin::appImage;
    cases.push_back({"integrated AppImage", editor, Qt::green});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QIcon icon = lookedUp(c.app);
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(middle(AppIcons::pixmap(icon, c.app.url, 22)), c.expected);
    }
}

TEST_F(AppIconsTest, WithoutAnIconThatCanBeFoundTheGenericIconIsShown) {
    struct Case {
        std::string what;
        std::string entryBody; // "" for no entry at all
    };
    const std::vector<Case> cases{
        {"no Icon key", "Exec=/usr/bin/plain\n"},
        {"a name no theme has", "Icon=" + unique("missing") + "\n"},
        {"a missing file", "Icon=" + (dir_ / "nowhere/icon.png") + "\n"},
        {"a relative path", "Icon=icons/editor.png\n"},
        {"a file that is no image", "Icon=" + (dir_ / "home/broken.png") + "\n"},
        {"an empty value", "Icon=\n"},
    };
    writeFile(dir_ / "home/broken.png", "not a picture");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string entry =
            dir_ / ("usr/share/applications/app" + std::to_string(++n) + ".desktop");
        writeEntry(entry, c.entryBody);
        ferrow::InstalledApp app;
        app.url = entry;
        app.origin = Origin::package;
        EXPECT_TRUE(lookedUp(app).isNull());
        EXPECT_TRUE(lookedUpEntry(entry).isNull());
        EXPECT_EQ(AppIcons::pixmap(AppIcons::of(app), entry, 22).toImage(),
                  FileIcons::pixmap(pathtexts::shown(entry), 22).toImage());
    }

    // An AppImage that was never integrated (an entry runs another file) is not opened for its
    // icon: it shows its file's icon.
    const std::string appImage = dir_ / "home/Applications/Paint-1.0-x86_64.AppImage";
    writeFile(appImage, "not opened");
    writeEntry(dir_ / "home/.local/share/applications/appimagekit_ff-Other.desktop",
               "Exec=" + (dir_ / "home/Applications/Other.AppImage") + "\nIcon=" + unique("other") +
                   "\n");
    ferrow::InstalledApp paint;
    paint.url = appImage;
    paint.origin = Origin::appImage;
    EXPECT_TRUE(lookedUp(paint).isNull());
    EXPECT_EQ(AppIcons::pixmap(AppIcons::of(paint), appImage, 22).toImage(),
              FileIcons::pixmap(pathtexts::shown(appImage), 22).toImage());
}

// The running-applications table knows an application by its desktop entry.
TEST_F(AppIconsTest, ARunningApplicationsEntryGivesItsIcon) {
    const std::string name = unique("running");
    ASSERT_TRUE(testsupport::writePng(systemIcon(name), Qt::darkBlue));
    const std::string entry = dir_ / "usr/share/applications/org.example.Player.desktop";
    writeEntry(entry, "Exec=/usr/bin/player\nIcon=" + name + "\n");
    EXPECT_EQ(middle(AppIcons::pixmap(lookedUpEntry(entry), entry, 20)), QColor(Qt::darkBlue));
    // A bundle folder has no entry to read: the generic icon.
    const std::string bundle = dir_ / "home/Applications/Player.app";
    makeDirs(bundle + "/Contents");
    EXPECT_TRUE(lookedUpEntry(bundle).isNull());
}

} // namespace
} // namespace brimvale
