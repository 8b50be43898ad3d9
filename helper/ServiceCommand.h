#pragma once

#include <string>

namespace brimvale::helper {

// Switches a system service on or off for good through the system's service manager (over the
// system bus, as the superuser it needs no further prompt), then has it read its units again.
// Returns removedStatus when both were done, someFailedStatus with the manager's reason on
// standard error otherwise; refusedStatus, switching nothing, when the system's manager knows no
// unit file of that name. `unit` has been checked (adminhelper::parse).
int switchService(bool on, const std::string& unit);

} // namespace brimvale::helper
