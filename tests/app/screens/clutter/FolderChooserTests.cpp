// The duplicate folders' chooser: Qt's own folder dialog, opening at home.
#include "clutter/FolderChooser.h"

#include "WidgetProbe.h"
#include "app/screens/common/ChooserProbe.h"

#include <QFileDialog>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace testsupport;

// Rejecting the dialog stands in for Cancel, and the answer count must stay zero afterwards, so a
// cancelled chooser never calls its callback, not even with an empty list.
TEST(FolderChooserTest, OpensAtHomeWithAPathFieldAndWholeNamesAndChoosesNothingOnCancel) {
    const ChooserHome home;
    QWidget window;
    prepare(window, QSize(600, 400));
    int answers = 0;
    // The call returns with the dialog still open, so the test can find it afterwards; the
    // callback only counts how often it is called.
    dialogFolderChooser()(&window, [&answers](std::vector<std::string>) { ++answers; });
    QFileDialog* dialog = shownFileDialog();
    ASSERT_NE(dialog, nullptr);
    const FileDialogLook look = lookOf(*dialog);
    EXPECT_EQ(look.folder, home.folder());
    EXPECT_TRUE(look.ownDialog);
    EXPECT_TRUE(look.pathField);
    EXPECT_TRUE(look.wholeNames);
    dialog->reject();
    EXPECT_EQ(answers, 0);
}

} // namespace
} // namespace brimvale
