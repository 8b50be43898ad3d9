// The uninstaller's table and the inspector draw the icon an application's desktop entry names,
// from a fixture icon theme below a fixture XDG data folder, and its file's icon otherwise.
#include "IconThemeFixture.h"
#include "WidgetProbe.h"
#include "app/support/ApplicationsTest.h"
#include "app/support/Waiting.h"
#include "models/modules/ApplicationsModel.h"
#include "platform/Environment.h"
#include "screens/applications/AppInspector.h"
#include "screens/applications/AppTableModel.h"
#include "screens/applications/ApplicationsScreen.h"
#include "screens/applications/UninstallerPane.h"
#include "screens/common/AppIcons.h"
#include "support/TempDir.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <gtest/gtest.h>

#include <unistd.h>

namespace brimvale {
namespace {

using namespace testsupport;

// The colour of the pixmap's centre pixel.
QColor middleOf(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

class ApplicationIconsTest : public ApplicationsTest {
protected:
    // scope_ is initialised from data_, which is declared before it and so already built. The icon
    // theme is then written into that folder.
    ApplicationIconsTest() : scope_(withDataFolder()) {
        writeIconTheme(data_.path());
        // Writes a solid red icon under iconName, so any red pixel at the icon's place shows this
        // icon was drawn.
        EXPECT_TRUE(writeThemeIcon(data_.path(), iconName, Qt::red));

        viewer = plantedApp("Image Viewer", "org.example.ImageViewer", 4096);
        viewer.origin = ferrow::InstalledApp::Origin::package;
        viewer.package = "imgview";
        // Only the viewer's desktop entry names the icon; Plain's entry has no Icon key.
        viewer.url = data_ / "applications/org.example.ImageViewer.desktop";
        ferrow::testsupport::writeFile(viewer.url, "[Desktop Entry]\nType=Application\nName=Image "
                                                   "Viewer\nExec=imgview\nIcon=" +
                                                       iconName + "\n");
        plain = plantedApp("Plain", "org.example.Plain", 2048);
        plain.origin = ferrow::InstalledApp::Origin::package;
        plain.package = "plain";
        plain.url = data_ / "applications/org.example.Plain.desktop";
        ferrow::testsupport::writeFile(
            plain.url, "[Desktop Entry]\nType=Application\nName=Plain\nExec=plain\n");
        engine->plantedScans = {{viewer, plain}, {viewer, plain}};
    }

    // The current environment with its data folders replaced by the temp folder alone.
    ferrow::platform::Environment withDataFolder() const {
        ferrow::platform::Environment environment = *ferrow::platform::Environment::current();
        environment.dataDirs = {data_.path()};
        return environment;
    }

    // The process id makes the icon name unique to this run.
    const std::string iconName = "brimvale-test-viewer-" + std::to_string(::getpid());
    ferrow::testsupport::TempDir data_;
    ferrow::platform::ScopedEnvironment scope_;
    ferrow::InstalledApp viewer;
    ferrow::InstalledApp plain;
};

TEST_F(ApplicationIconsTest, TheTableAndTheInspectorDrawTheNamedIcon) {
    ASSERT_TRUE(waitFor(model().scan()));
    ApplicationsScreen screen(*state);
    prepare(screen, QSize(1000, 700));
    auto* pane = qobject_cast<UninstallerPane*>(screen.pane());
    ASSERT_NE(pane, nullptr);
    const AppTableModel& rows = *pane->rows();

    // The Name cells as the table draws them: the icon sits at the cell's left.
    for (const auto& [app, expectNamed] : {std::pair{viewer, true}, std::pair{plain, false}}) {
        SCOPED_TRACE(app.name);
        const auto row = rows.rowOf(app.url);
        ASSERT_TRUE(row);
        const QModelIndex cell = rows.index(*row, AppTableModel::name);
        // The icons are looked up asynchronously, so the test waits for the lookup before
        // painting.
        ASSERT_TRUE(waitFor(AppIcons::lookUp(app))); // the icons are looked for on a worker
        QImage drawn(300, 44, QImage::Format_ARGB32);
        drawn.fill(Qt::white);
        {
            QPainter painter(&drawn);
            QStyleOptionViewItem option;
            option.rect = drawn.rect();
            // Paints the Name cell with the table's delegate into a 300 by 44 white image.
            AppNameDelegate().paint(&painter, option, cell);
        }
        // Samples a point near the row's left edge at mid-height, 22 of 44.
        const QColor iconMiddle = drawn.pixelColor(6 + 11, 22);
        if (expectNamed) {
            EXPECT_EQ(iconMiddle, QColor(Qt::red));
        } else {
            EXPECT_NE(iconMiddle, QColor(Qt::red));
            // For Plain the model holds no icon at all under iconRole.
            EXPECT_TRUE(cell.data(AppTableModel::iconRole).value<QIcon>().isNull());
        }
    }

    // The inspector of the focused application shows the same icon.
    pane->table()->selectRow(*rows.rowOf(viewer.url));
    // The inspector's AppIcon appears asynchronously after the row is selected.
    ASSERT_TRUE(waitUntil([&] { return pane->inspector()->findChild<AppIcon*>() != nullptr; }));
    AppIcon* shown = pane->inspector()->findChild<AppIcon*>();
    EXPECT_EQ(middleOf(shown->grab()), QColor(Qt::red));
}

} // namespace
} // namespace brimvale
