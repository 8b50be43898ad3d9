// The administrator helper's answers as the engine reads them after a removal as the superuser:
// lines "ok TAB path" and "failed TAB path TAB kind TAB reason". Every answer read is one line of
// the output, and written out again it is read back as the same answer, whatever bytes its path or
// reason holds; an escaped text reads back as itself.
#include "platform/admin/AdminRemovalProtocol.h"
#include "support/FuzzInput.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what, const std::string& path) {
    std::fprintf(stderr, "%s: '%s'\n", what, path.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace adminremoval = ferrow::platform::adminremoval;
    const std::string_view output = fuzz::text(data, size);
    const auto results = adminremoval::results(output);
    if (results.size() > static_cast<std::size_t>(std::ranges::count(output, '\n'))) {
        fail("more answers than lines", results.empty() ? std::string() : results.back().path);
    }
    for (const adminremoval::Result& result : results) {
        const std::string line = adminremoval::line(result);
        if (std::ranges::count(line, '\n') != 1 || line.back() != '\n') {
            fail("an answer written out is not one line", result.path);
        }
        if (adminremoval::results(line) != std::vector<adminremoval::Result>{result}) {
            fail("an answer written out reads back differently", result.path);
        }
    }
    if (adminremoval::unescaped(adminremoval::escaped(output)) != std::string(output)) {
        fail("an escaped text reads back differently", std::string(output.substr(0, 64)));
    }
    return 0;
}
