// The lookup service's JSON answer, downloaded by the update check: the first result's version,
// compared with the installed one, and its store page, turned into the store's own scheme. The
// store link keeps the page's address but for the scheme.
#include "host/updates/UpdateChecker.h"
#include "support/FuzzInput.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using ferrow::UpdateChecker;
    const auto result = UpdateChecker::firstLookupResult(fuzz::text(data, size));
    if (!result) {
        return 0;
    }
    UpdateChecker::isNewer(result->version, "2.4.1");
    UpdateChecker::isNewer("2.4.1", result->version);
    const auto link = UpdateChecker::storeLink(result->trackViewUrl);
    if (!link) {
        return 0;
    }
    const std::string& page = *result->trackViewUrl;
    std::size_t secure = 0;
    for (std::size_t at = page.find("https://"); at != std::string::npos;
         at = page.find("https://", at + 1)) {
        ++secure;
    }
    constexpr std::size_t longer = std::string_view("macappstore://").size() - 8;
    if (link->find("https://") != std::string::npos ||
        link->size() != page.size() + secure * longer) {
        std::fprintf(stderr, "store link '%s' of '%s'\n", link->c_str(), page.c_str());
        std::abort();
    }
    return 0;
}
