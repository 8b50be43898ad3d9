// What systemctl tells the launch items: the unit states of "list-unit-files" and the running
// units of "list-units". Parts: the unit files' listing, then the running units'. Every unit and
// state is one word of the text, and every running unit a service.
#include "host/launch/LinuxLaunchItems.h"
#include "support/FuzzInput.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool isWordOf(std::string_view text, const std::string& word) {
    return !word.empty() && word.find_first_of(" \t\n") == std::string::npos &&
           text.find(word) != std::string_view::npos;
}

[[noreturn]] void fail(const char* what, const std::string& word) {
    std::fprintf(stderr, "%s: '%s'\n", what, word.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::parts(fuzz::text(data, size), 2);
    for (const auto& [unit, state] : ferrow::linuxlaunch::parseUnitStates(parts[0])) {
        if (!isWordOf(parts[0], unit) || !isWordOf(parts[0], state)) {
            fail("a unit or state that is no word of the listing", unit + " " + state);
        }
    }
    const std::string_view running = parts.back();
    for (const std::string& unit : ferrow::linuxlaunch::parseActiveUnits(running)) {
        if (!isWordOf(running, unit) || !unit.ends_with(".service")) {
            fail("a running unit that is no service of the listing", unit);
        }
    }
    return 0;
}
