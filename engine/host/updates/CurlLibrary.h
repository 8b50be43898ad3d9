#pragma once

#include <curl/curl.h>

namespace ferrow::web {

// The transfer library's functions, looked up on the first fetch: the network stack and its
// dozens of libraries are loaded then, not when the program starts.
struct CurlLibrary {
    decltype(&::curl_global_init) globalInit = nullptr;
    decltype(&::curl_easy_init) easyInit = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    decltype(&::curl_easy_perform) easyPerform = nullptr;
    decltype(&::curl_easy_cleanup) easyCleanup = nullptr;

    // The library, loaded and initialised on the first call; none when the system lacks it, in
    // which case every fetch fails.
    static const CurlLibrary* get();
};

} // namespace ferrow::web
