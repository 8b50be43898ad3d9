#pragma once

#include "FakeSystemd.h"
#include "platform/Environment.h"
#include "support/PrivateBus.h"

#include <memory>

namespace ferrow::testsupport {

// A session bus and a system bus of the test's own, each with a fake service manager (the user's
// and the system's), named by the environment while the object lives.
class ServiceBuses {
public:
    ServiceBuses() {
        platform::Environment environment = *platform::Environment::current();
        environment.sessionBusAddress = sessionBus.address().toStdString();
        environment.systemBusAddress = systemBus.address().toStdString();
        scope_ = std::make_unique<platform::ScopedEnvironment>(std::move(environment));
    }

    PrivateBus sessionBus;
    PrivateBus systemBus;
    FakeSystemd userManager{sessionBus.address()};
    FakeSystemd systemManager{systemBus.address()};

private:
    std::unique_ptr<platform::ScopedEnvironment> scope_;
};

} // namespace ferrow::testsupport
