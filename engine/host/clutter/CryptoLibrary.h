#pragma once

#include <openssl/evp.h>

#include <string>

namespace ferrow::clutter {

// OpenSSL's digest functions, looked up with the first digest: the library's start-up cost
// (thousands of relocations) is paid by the first duplicate search, not by every program start.
struct CryptoLibrary {
    decltype(&::EVP_MD_fetch) mdFetch = nullptr;
    decltype(&::EVP_sha256) sha256 = nullptr;
    decltype(&::EVP_MD_CTX_new) mdContextNew = nullptr;
    decltype(&::EVP_MD_CTX_free) mdContextFree = nullptr;
    decltype(&::EVP_MD_CTX_copy_ex) mdContextCopy = nullptr;
    decltype(&::EVP_DigestInit_ex2) digestInit = nullptr;
    decltype(&::EVP_DigestUpdate) digestUpdate = nullptr;
    decltype(&::EVP_DigestFinal_ex) digestFinal = nullptr;

    // The library, loaded on the first call; none when the system lacks it or one of the
    // functions, and then `loadError()` says why.
    static const CryptoLibrary* get();
    static const std::string& loadError();
};

} // namespace ferrow::clutter
