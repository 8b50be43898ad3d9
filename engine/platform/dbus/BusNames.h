#pragma once

#include "platform/dbus/BusConnection.h"

#include <string>

namespace ferrow::platform {

// Where a well-known name stands on one of the environment's buses.
enum class BusNameState {
    noBus,       // the bus cannot be reached
    absent,      // nobody owns the name and the bus cannot start an owner
    activatable, // nobody owns it now; the bus starts its service when first called
    owned,       // a running program owns it
};

// Asks the bus whether `name` is owned or activatable, each question bounded by `milliseconds`.
// Blocks for the bus's answers: call it off the GUI thread.
BusNameState busNameState(BusConnection::Bus bus, const std::string& name, int milliseconds);

} // namespace ferrow::platform
