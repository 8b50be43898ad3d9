// The removal history ("history.json" in the application data folder), read as the application
// reads it. Every history that decodes must survive being written and read again: same records,
// same entries, dates within a microsecond (they are kept as seconds in a double).
#include "host/trash/CleanRecord.h"
#include "host/trash/Trasher.h"
#include "support/FuzzInput.h"
#include "support/ScratchTree.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

bool sameRecords(const std::vector<ferrow::CleanRecord>& a,
                 const std::vector<ferrow::CleanRecord>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto drift = a[i].date > b[i].date ? a[i].date - b[i].date : b[i].date - a[i].date;
        if (a[i].id != b[i].id || a[i].title != b[i].title || a[i].entries != b[i].entries ||
            drift > std::chrono::microseconds(1)) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::text(data, size);
    fuzz::ScratchTree::shared().put("data/history.json", input);
    ferrow::Trasher::shared().history();

    if (const auto records = ferrow::decodeHistory(std::string(input))) {
        const std::string encoded = ferrow::encodeHistory(*records);
        const auto again = ferrow::decodeHistory(encoded);
        if (!again || !sameRecords(*records, *again)) {
            std::fprintf(stderr, "history does not survive a round trip:\n%s\n", encoded.c_str());
            std::abort();
        }
    }
    return 0;
}
