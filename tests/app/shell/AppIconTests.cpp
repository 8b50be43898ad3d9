// The application's icon, painted when first asked for, and the main window's use of it.
#include "ShellTestSupport.h"
#include "app/support/Waiting.h"

#include "shell/platform/AppIdentity.h"
#include "shell/window/MainWindow.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace testsupport;

QImage imageOf(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(AppIcon, EverySizeIsTheIconPaintedAtThatSize) {
    const QIcon icon = appIdentity::icon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    ASSERT_EQ(sizes.size(), 7);
    for (const int side : {16, 22, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(side);
        EXPECT_TRUE(sizes.contains(QSize(side, side)));
        const QImage expected = imageOf(appIdentity::iconPixmap(side));
        const QImage drawn = imageOf(icon.pixmap(QSize(side, side)));
        EXPECT_EQ(drawn.size(), QSize(side, side));
        EXPECT_EQ(drawn, expected);
        // Not a blank square: the middle of the icon is opaque.
        EXPECT_EQ(qAlpha(drawn.pixel(side / 2, side / 2)), 255);
    }
    // A copy draws the same, and an icon painted into a widget's area is the icon.
    const QIcon copy = icon;
    EXPECT_EQ(imageOf(copy.pixmap(QSize(48, 48))), imageOf(appIdentity::iconPixmap(48)));
    QImage painted(QSize(64, 64), QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    {
        QPainter painter(&painted);
        icon.paint(&painter, QRect(0, 0, 64, 64));
    }
    EXPECT_EQ(painted, imageOf(appIdentity::iconPixmap(64)));
}

TEST(AppIcon, MainWindowShowsTheApplicationIconOrItsOwnAfterItsFirstFrame) {
    {
        // Without an application icon the window gives the application its own, once its first
        // frame is out: none is there to be painted while the window maps.
        ASSERT_TRUE(QApplication::windowIcon().isNull());
        ShellFixture shell;
        shell.delegate->start();
        const MainWindow* window = shell.delegate->mainWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->windowIcon().isNull());
        ASSERT_TRUE(waitUntil([] { return !QApplication::windowIcon().isNull(); }));
        EXPECT_EQ(imageOf(window->windowIcon().pixmap(QSize(32, 32))),
                  imageOf(appIdentity::iconPixmap(32)));
        QApplication::setWindowIcon(QIcon());
    }
    // With one, as the program sets it, the window shows that very icon.
    const QIcon application = appIdentity::icon();
    QApplication::setWindowIcon(application);
    {
        ShellFixture shell;
        shell.delegate->start();
        const MainWindow* window = shell.delegate->mainWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    }
    QApplication::setWindowIcon(QIcon());
}

} // namespace
} // namespace brimvale
