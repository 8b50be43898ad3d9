#include "host/apps/AppInventory.h"
#include "host/running/RunningApplications.h"

namespace ferrow {

// An application runs when one of the user's running applications carries its identifier; the
// process table behind it is the one the running-applications list reads.
bool AppInventory::isRunning(const InstalledApp& app) {
    return isBundleRunning(app.bundleID);
}

int AppInventory::quitRunningInstances(const InstalledApp& app) {
    return static_cast<int>(ferrow::quitRunningInstances(app.bundleID));
}

} // namespace ferrow
