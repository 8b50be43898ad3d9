// Update feeds (RSS with "sparkle:" names), as the update check reads a downloaded feed.
#include "host/updates/AppcastParser.h"
#include "support/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ferrow::AppcastParser().latestVersion(fuzz::text(data, size));
    return 0;
}
