#include "ServiceCommand.h"

#include "RemoveCommand.h"

#include "platform/systemd/ServiceManager.h"

#include <cstdio>

namespace brimvale::helper {

int switchService(bool on, const std::string& unit) {
    namespace systemd = ferrow::platform::systemd;
    if (const auto failure = systemd::switchUnitFiles(systemd::Manager::system, {unit}, on)) {
        std::fputs(("brimvale-admin-helper: " + *failure + "\n").c_str(), stderr);
        return someFailedStatus;
    }
    return removedStatus;
}

} // namespace brimvale::helper
