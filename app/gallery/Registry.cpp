/*
 * Gathers the gallery's pages into one ordered list. addAllPages calls each area's adder in turn,
 * and each adder appends through add, or through addScreen and addWindow, which first set the
 * page's fit so sizeIn measures it against the window.
 */
#include "gallery/Registry.h"

#include <array>

namespace brimvale::gallery {

void addAllPages(Registry& registry) {
    // Every area that has pages to show; later screens add theirs here.
    constexpr std::array adders{
        &addDesignPages,    &addPhotosPages,       &addCleanupPages,     &addShellPages,
        &addSpaceLensPages, &addApplicationsPages, &addPerformancePages, &addMenuBarPanelPages,
        &addClutterPages,   &addSettingsPages,     &addSmartScanPages,   &addFocusPages,
        &addPopupPages,
    };
    for (const auto add : adders) {
        add(registry);
    }
}

void Registry::add(Page page) {
    pages_.push_back(std::move(page));
}

void Registry::addScreen(Page page) {
    page.fit = Page::Fit::screen;
    add(std::move(page));
}

void Registry::addWindow(Page page) {
    page.fit = Page::Fit::window;
    add(std::move(page));
}

} // namespace brimvale::gallery
