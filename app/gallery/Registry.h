#pragma once

#include "models/Module.h"

#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace brimvale::gallery {

// One picture of the gallery: a named widget made afresh for each appearance, shown at a size on
// the backdrop of a module (whose theme it runs with).
struct Page {
    // What the page stands for: a piece shown at its own size, a module screen (which the
    // window gives the room beside its sidebar) or the whole window.
    enum class Fit { own, screen, window };

    QString name;
    QSize size;
    std::function<std::unique_ptr<QWidget>()> make;
    Module module = Module::smartScan;
    Fit fit = Fit::own;
};

// The pages to render, in order. Each area of the application adds its pages with a function
// listed in GalleryMain.cpp.
class Registry {
public:
    void add(Page page);
    // A page of a module screen (Fit::screen).
    void addScreen(Page page);
    // A page of the whole window (Fit::window).
    void addWindow(Page page);
    const std::vector<Page>& pages() const { return pages_; }

private:
    std::vector<Page> pages_;
};

// The design system's components.
void addDesignPages(Registry& registry);
// The Photos screen in each of its states.
void addPhotosPages(Registry& registry);
// The Cleanup screen in each phase.
void addCleanupPages(Registry& registry);
// The shell: main window, toast, history and onboarding.
void addShellPages(Registry& registry);
// The Space Lens screen.
void addSpaceLensPages(Registry& registry);
// The Applications screen.
void addApplicationsPages(Registry& registry);
// The My Clutter screen, each tab in each phase.
void addClutterPages(Registry& registry);
// The Performance screen's panes and the menu-bar running-applications block.
void addPerformancePages(Registry& registry);
// The tray panel.
void addMenuBarPanelPages(Registry& registry);
// The Settings screen on each tab.
void addSettingsPages(Registry& registry);
// The Smart Scan screen in each phase.
void addSmartScanPages(Registry& registry);
// Each kind of control and row with the keyboard focus.
void addFocusPages(Registry& registry);

// The menus, popups and confirmations the application opens over its windows.
void addPopupPages(Registry& registry);

// Every area's pages, in the gallery's order.
void addAllPages(Registry& registry);

} // namespace brimvale::gallery
