/*
 * Supplies the real file chooser, the build's version and the window icon, with empty links.
 */
#include "screens/settings/SettingsHooks.h"

#include "models/system/AppVersion.h"
#include "screens/settings/FileChooser.h"

#include <QApplication>

namespace brimvale {

SettingsHooks SettingsHooks::standard() {
    return SettingsHooks{&FileChooser::run, appVersion(), QApplication::windowIcon(), {}};
}

} // namespace brimvale
