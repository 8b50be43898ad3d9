#include "ServiceCommand.h"

#include "RemoveCommand.h"

#include "platform/systemd/ServiceManager.h"

#include <cstdio>

namespace brimvale::helper {

int switchService(bool on, const std::string& unit) {
    namespace systemd = ferrow::platform::systemd;
    // Only a unit the system's manager knows: it names a unit file of its own for it.
    const systemd::Answer<std::string> state =
        systemd::unitFileState(systemd::Manager::system, unit);
    if (!state.value) {
        std::fputs(("brimvale-admin-helper: the system knows no unit " + unit + ": " + state.error +
                    "; nothing was switched\n")
                       .c_str(),
                   stderr);
        return refusedStatus;
    }
    if (const auto failure = systemd::switchUnitFiles(systemd::Manager::system, {unit}, on)) {
        std::fputs(("brimvale-admin-helper: " + *failure + "\n").c_str(), stderr);
        return someFailedStatus;
    }
    return removedStatus;
}

} // namespace brimvale::helper
