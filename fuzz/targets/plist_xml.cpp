// XML property lists (Info.plist, launch items, device backups), through the nesting check that
// guards the parser underneath.
#include "PlistWalk.h"
#include "support/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (const auto value =
            ferrow::platform::parsePropertyList(std::string(fuzz::text(data, size)))) {
        fuzz::walk(*value);
    }
    return 0;
}
