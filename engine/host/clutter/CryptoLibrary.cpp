/*
 * Loads libcrypto.so.3 on first use and resolves eight EVP digest functions into a `CryptoLibrary`
 * table. The library and the table are function-local statics, so each is set up once, even when
 * several threads call at the same time. A missing library or function leaves no table, and this
 * is never retried.
 */
#include "host/clutter/CryptoLibrary.h"

#include "platform/loader/SharedLibrary.h"

#include <optional>

namespace ferrow::clutter {
namespace {

platform::SharedLibrary& library() {
    // Loaded once, by the first digest's thread; never unloaded.
    static platform::SharedLibrary loaded("libcrypto.so.3");
    return loaded;
}

std::optional<CryptoLibrary> load(platform::SharedLibrary& library) {
    CryptoLibrary api;
    // `&&` stops at the first name that fails to resolve; the partly filled table is then
    // discarded.
    const bool complete = library.resolve("EVP_MD_fetch", api.mdFetch) &&
                          library.resolve("EVP_sha256", api.sha256) &&
                          library.resolve("EVP_MD_CTX_new", api.mdContextNew) &&
                          library.resolve("EVP_MD_CTX_free", api.mdContextFree) &&
                          library.resolve("EVP_MD_CTX_copy_ex", api.mdContextCopy) &&
                          library.resolve("EVP_DigestInit_ex2", api.digestInit) &&
                          library.resolve("EVP_DigestUpdate", api.digestUpdate) &&
                          library.resolve("EVP_DigestFinal_ex", api.digestFinal);
    if (!complete) {
        return std::nullopt;
    }
    return api;
}

} // namespace

const CryptoLibrary* CryptoLibrary::get() {
    // A failed load is also cached, so every later call returns null at once.
    static const std::optional<CryptoLibrary> api = load(library());
    return api ? &*api : nullptr;
}

const std::string& CryptoLibrary::loadError() {
    // Calling `library()` here loads the library if `get()` has not run yet.
    return library().error();
}

} // namespace ferrow::clutter
