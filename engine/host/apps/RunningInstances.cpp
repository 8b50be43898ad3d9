#include "host/apps/AppInventory.h"
#include "host/apps/linux/LinuxApps.h"
#include "host/running/RunningApplications.h"

namespace ferrow {

// An application runs when one of the user's running applications carries its identifier; the
// process table behind it is the one the running-applications list reads. An AppImage runs when
// any process runs the file, whatever started it.
bool AppInventory::isRunning(const InstalledApp& app) {
    if (app.origin == InstalledApp::Origin::appImage) {
        return !linuxapps::appImageProcesses(app.url).roots.empty();
    }
    return isBundleRunning(app.bundleID);
}

int AppInventory::quitRunningInstances(const InstalledApp& app) {
    if (app.origin == InstalledApp::Origin::appImage) {
        return linuxapps::quitAppImage(app.url);
    }
    return static_cast<int>(ferrow::quitRunningInstances(app.bundleID));
}

} // namespace ferrow
