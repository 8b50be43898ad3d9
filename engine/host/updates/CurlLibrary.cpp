/*
 * Loads libcurl at run time and resolves the five entry points used for fetches. The outcome of
 * the first call, a table or none, is kept for the whole process, so a failed load is not retried.
 */
#include "host/updates/CurlLibrary.h"

#include "platform/loader/SharedLibrary.h"

#include <optional>

namespace ferrow::web {
namespace {

std::optional<CurlLibrary> load(platform::SharedLibrary& library) {
    CurlLibrary api;
    const bool complete = library.resolve("curl_global_init", api.globalInit) &&
                          library.resolve("curl_easy_init", api.easyInit) &&
                          library.resolve("curl_easy_setopt", api.easySetopt) &&
                          library.resolve("curl_easy_perform", api.easyPerform) &&
                          library.resolve("curl_easy_cleanup", api.easyCleanup);
    // globalInit runs only when all five names resolved, since && stops at the first failure.
    if (!complete || api.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        return std::nullopt;
    }
    return api;
}

} // namespace

const CurlLibrary* CurlLibrary::get() {
    // Loaded and initialised once, by the first fetch's thread; never unloaded.
    static platform::SharedLibrary library("libcurl.so.4");
    static const std::optional<CurlLibrary> api = load(library);
    return api ? &*api : nullptr;
}

} // namespace ferrow::web
