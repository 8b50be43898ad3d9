// Every page of the gallery laid out where the window is its default size (1180 x 760) and its
// smallest (980 x 640), in light and dark: no text of the design system's widgets is elided or
// cut. A failure names the page, the size and each text that does not show whole.
#include "gallery/Clipping.h"
#include "gallery/Registry.h"
#include "gallery/Render.h"

#include "design/style/Appearance.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using gallery::Page;

TEST(GalleryClipping, NoTextIsElidedOrCutOnAnyPageAtEitherWindowSize) {
    gallery::Registry registry;
    gallery::addAllPages(registry);
    ASSERT_FALSE(registry.pages().empty());
    int screens = 0;
    for (const Page& page : registry.pages()) {
        screens += page.fit == Page::Fit::screen ? 1 : 0;
        for (const QSize window : gallery::windowSizes) {
            // A page of its own size looks the same in any window: once is enough.
            if (page.fit == Page::Fit::own && window != gallery::windowSizes.front()) {
                continue;
            }
            for (const bool dark : {false, true}) {
                const QSize size = gallery::sizeIn(page, window);
                const std::unique_ptr<QWidget> shown = gallery::show(page, size, dark);
                QCoreApplication::processEvents();
                const QStringList cut = gallery::truncatedTexts(*shown);
                EXPECT_TRUE(cut.isEmpty())
                    << page.name.toStdString() << " in a " << window.width() << " x "
                    << window.height() << (dark ? " dark" : " light") << " window:\n  "
                    << cut.join(QStringLiteral("\n  ")).toStdString();
            }
        }
    }
    // The pages of every module screen take part.
    EXPECT_GE(screens, 8);
    Appearance::setOverride(Appearance::Scheme::light);
}

} // namespace
} // namespace brimvale
