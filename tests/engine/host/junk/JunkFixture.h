#pragma once

#include "host/junk/JunkCatalog.h"
#include "host/junk/JunkRule.h"
#include "platform/Environment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>

namespace ferrow::testsupport {

// The catalogue rule with this id, as a scan with the default ages builds it.
inline JunkRule catalogRule(const std::string& id) {
    for (auto& rule : JunkCatalog::rules(14, 90)) {
        if (rule.id == id) {
            return rule;
        }
    }
    throw std::runtime_error("no rule " + id);
}

// A fixed clock for the rest of the test: ages and relative dates come out the same every run.
class FixedClock {
public:
    explicit FixedClock(std::chrono::system_clock::time_point now)
        : scoped_(withClock(now)), now_(now) {}
    std::chrono::system_clock::time_point now() const { return now_; }
    std::chrono::system_clock::time_point ago(std::chrono::seconds seconds) const {
        return now_ - seconds;
    }

private:
    static platform::Environment withClock(std::chrono::system_clock::time_point now) {
        platform::Environment environment = *platform::Environment::current();
        environment.now = [now] { return now; };
        return environment;
    }
    platform::ScopedEnvironment scoped_;
    std::chrono::system_clock::time_point now_;
};

inline std::string home(const std::string& relative) {
    return testHome() + "/" + relative;
}

} // namespace ferrow::testsupport
