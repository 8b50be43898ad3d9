/*
 * Maps a module to a newly made screen widget with the caller's parent. Settings gets the standard
 * hooks with the site's links put in. Every listed module returns from its case, so only a module
 * value outside the switch reaches the placeholder, which shows the module's title.
 */
#include "shell/window/DetailScreens.h"

#include "design/style/Fonts.h"
#include "design/text/TextView.h"
#include "shell/platform/SiteLink.h"

#include "design/style/Metrics.h"
#include "screens/applications/ApplicationsScreen.h"
#include "screens/cleanup/CleanupScreen.h"
#include "screens/clutter/ClutterScreen.h"
#include "screens/performance/PerformanceScreen.h"
#include "screens/photos/PhotosScreen.h"
#include "screens/settings/SettingsScreen.h"
#include "screens/smartscan/SmartScanScreen.h"
#include "screens/spacelens/SpaceLensScreen.h"

#include <QVBoxLayout>
#include <QWidget>

namespace brimvale {
namespace {

// The module's name in the middle of the column, for a module whose screen is not built yet.
QWidget* placeholder(Module module, QWidget* parent) {
    // The stretches above and below the name centre it vertically, and the alignment flag centres
    // it horizontally.
    auto* screen = new QWidget(parent);
    auto* column = new QVBoxLayout(screen);
    auto* name = new TextView(title(module));
    name->setTextFont(Fonts::system(metrics::type::screenTitle, QFont::Bold));
    name->setAlignment(Qt::AlignCenter);
    column->addStretch(1);
    column->addWidget(name, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return screen;
}

} // namespace

QWidget* makeDetailScreen(Module module, AppModel& model, QWidget* parent) {
    // Each case returns, so nothing falls through to another case.
    switch (module) {
    case Module::cleanup:
        return new CleanupScreen(model, parent);
    case Module::photos:
        return new PhotosScreen(model, parent);
    case Module::spaceLens:
        return new SpaceLensScreen(model, parent);
    case Module::applications:
        return new ApplicationsScreen(model, parent);
    case Module::performance:
        return new PerformanceScreen(model, parent);
    case Module::smartScan:
        return new SmartScanScreen(model, parent);
    case Module::clutter:
        return new ClutterScreen(model, parent);
    case Module::settings: {
        // Only links changes from the standard hooks. It is replaced by these five addresses in
        // this order.
        SettingsHooks hooks = SettingsHooks::standard();
        hooks.links = {siteLink::privacy(), siteLink::support(), siteLink::contact(),
                       siteLink::home(), siteLink::domain()};
        // The hooks are moved into the screen, which receives the same parent as the other
        // screens.
        return new SettingsScreen(model, std::move(hooks), parent);
    }
    }
    return placeholder(module, parent);
}

} // namespace brimvale
