// The administrator helper's standard input for a removal: NUL-ended paths. Only an input that
// ends with a NUL byte (or is empty) gives paths, none of them holding a NUL, and writing them out
// again gives back the input byte for byte; any other input gives none, so that a path cut short
// is never taken for a whole one.
#include "platform/admin/AdminRemovalProtocol.h"
#include "support/FuzzInput.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace adminremoval = ferrow::platform::adminremoval;
    const std::string_view input = fuzz::text(data, size);
    const auto paths = adminremoval::paths(input);
    const bool whole = input.empty() || input.back() == '\0';
    if (paths.has_value() != whole) {
        std::fprintf(stderr, "paths %s for an input %s\n", paths ? "taken" : "refused",
                     whole ? "ending with NUL" : "cut short");
        std::abort();
    }
    if (paths && adminremoval::input(*paths) != input) {
        std::fprintf(stderr, "the paths written out again differ from the input\n");
        std::abort();
    }
    return 0;
}
