// A program that starts diagnostics the way the application does and then crashes.
// Usage: brimvale_crash_helper <data folder> <settings file> <abort|segv|exception>
#include "models/Prefs.h"
#include "models/system/Telemetry.h"
#include "platform/Environment.h"

#include <QSettings>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// The undefined-behaviour sanitizer would stop the write through a null pointer itself, before
// the fault the handlers record: this one function is left unchecked.
[[noreturn]] __attribute__((no_sanitize("undefined"))) void crash(const char* kind) {
    if (std::strcmp(kind, "abort") == 0) {
        std::abort();
    }
    if (std::strcmp(kind, "segv") == 0) {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
    throw std::runtime_error("the disk walked away");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        return 64;
    }
    auto environment = ferrow::platform::Environment::fromProcess();
    environment.applicationDataFolder = argv[1];
    ferrow::platform::Environment::setCurrent(environment);
    const brimvale::Prefs prefs(
        std::make_unique<QSettings>(QString::fromLocal8Bit(argv[2]), QSettings::IniFormat));
    brimvale::telemetry::start(prefs);
    crash(argv[3]);
}
