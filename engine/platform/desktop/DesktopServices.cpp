#include "platform/desktop/DesktopServices.h"

#include "platform/Environment.h"
#include "platform/dbus/BusNames.h"
#include "platform/process/ProgramSearch.h"

#include <memory>
#include <mutex>

namespace ferrow::platform {
namespace {

constexpr int questionMilliseconds = 1000;

// Missing only when the bus answers that nobody owns the name and none starts on demand; with
// `activating`, a name the bus would start counts as there.
bool missingOn(BusConnection::Bus bus, const std::string& name, bool activating) {
    const BusNameState state = busNameState(bus, name, questionMilliseconds);
    return state == BusNameState::absent || (!activating && state == BusNameState::activatable);
}

DesktopServices ask() {
    DesktopServices services;
    if (missingOn(BusConnection::Bus::system, "org.freedesktop.PolicyKit1", true)) {
        services.authority = serviceReason::authority;
    }
    // A user manager that is not running is not started by the bus: asked for, it fails.
    if (missingOn(BusConnection::Bus::session, "org.freedesktop.systemd1", false)) {
        services.userServices = serviceReason::userServices;
    }
    if (!installedCommand("flatpak")) {
        services.flatpak = serviceReason::flatpak;
    }
    if (!installedCommand("xdg-open")) {
        services.opener = serviceReason::opener;
        if (missingOn(BusConnection::Bus::session, "org.freedesktop.FileManager1", true)) {
            services.fileManager = serviceReason::fileManager;
        }
    }
    return services;
}

} // namespace

DesktopServices desktopServices() {
    static std::mutex lock;
    static std::weak_ptr<const Environment> askedFor;
    static DesktopServices answer;
    const std::shared_ptr<const Environment> environment = Environment::current();
    const std::lock_guard held(lock);
    if (askedFor.lock() != environment) {
        answer = ask();
        askedFor = environment;
    }
    return answer;
}

} // namespace ferrow::platform
