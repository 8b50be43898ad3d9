// Binary property lists, through the nesting and cycle check that guards the parser underneath.
// The input is what follows the "bplist00" header, so no mutation is spent on the header.
#include "PlistWalk.h"
#include "support/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = "bplist00" + std::string(fuzz::text(data, size));
    if (const auto value = ferrow::platform::parsePropertyList(bytes)) {
        fuzz::walk(*value);
    }
    return 0;
}
