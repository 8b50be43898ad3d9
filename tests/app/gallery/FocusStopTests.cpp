// Every page of the gallery: a plain scroll area never takes the keyboard itself. Its content's
// controls do, and the area scrolls to the one that has it; as a stop of its own it would show no
// focus at all, and Tab would seem to vanish there.
#include "gallery/Registry.h"
#include "gallery/Render.h"

#include "design/style/Appearance.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QWidget>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using gallery::Page;

TEST(GalleryFocusStops, NoScrollAreaIsATabStopOfItsOwn) {
    gallery::Registry registry;
    gallery::addAllPages(registry);
    ASSERT_FALSE(registry.pages().empty());
    int areas = 0;
    for (const Page& page : registry.pages()) {
        const std::unique_ptr<QWidget> shown =
            gallery::show(page, gallery::sizeIn(page, gallery::windowSizes.front()), false);
        QCoreApplication::processEvents();
        for (const QScrollArea* area : shown->findChildren<QScrollArea*>()) {
            ++areas;
            EXPECT_FALSE(area->focusPolicy() & Qt::TabFocus)
                << page.name.toStdString() << ": a scroll area of "
                << area->parentWidget()->metaObject()->className() << " takes Tab";
        }
    }
    // The pages hold scroll areas to check.
    EXPECT_GT(areas, 0);
    Appearance::setOverride(Appearance::Scheme::light);
}

} // namespace
} // namespace brimvale
