/*
 * Wraps the crypto library's digest calls as a running SHA-256 object. Each object owns one
 * context, initialised with an algorithm handle fetched once per process, fed by update and read
 * by finish, after which reset starts it again. Any failing library call ends the process with a
 * message on standard error instead of returning an error.
 */
#include "host/clutter/Sha256.h"

#include "host/clutter/CryptoLibrary.h"

#include <cstdio>
#include <cstdlib>

namespace ferrow::clutter {
namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "Sha256: %s failed\n", what);
    std::abort();
}

// The digest functions, loaded with the first digest. The package depends on the library, so
// its absence is a broken installation, told as such.
const CryptoLibrary& crypto() {
    const CryptoLibrary* library = CryptoLibrary::get();
    if (library == nullptr) {
        std::fprintf(stderr, "Sha256: %s\n", CryptoLibrary::loadError().c_str());
        std::abort();
    }
    return *library;
}

// Fetched once: an implicit fetch on every initialisation costs more than hashing a small file.
const EVP_MD* algorithm() {
    static const EVP_MD* const fetched = [] {
        const CryptoLibrary& api = crypto();
        const EVP_MD* md = api.mdFetch(nullptr, "SHA256", nullptr);
        // When explicit fetching gives nothing, the library's built-in SHA-256 handle is used
        // instead.
        return md != nullptr ? md : api.sha256();
    }();
    return fetched;
}

EVP_MD_CTX* newContext() {
    EVP_MD_CTX* context = crypto().mdContextNew();
    if (context == nullptr) {
        fail("EVP_MD_CTX_new");
    }
    return context;
}

} // namespace

std::string hexString(const Digest& digest) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(digest.size() * 2);
    for (const unsigned char byte : digest) {
        // High nibble first: the byte 0x3c gives "3" then "c".
        text += digits[byte >> 4];
        text += digits[byte & 0x0f];
    }
    return text;
}

void Sha256::Free::operator()(evp_md_ctx_st* context) const {
    crypto().mdContextFree(context);
}

Sha256::Sha256() : context_(newContext()) {
    reset();
}

Sha256::Sha256(const Sha256& other) : context_(newContext()) {
    // The copy gets a context of its own and then takes the other's state, so each can be fed on
    // its own afterwards.
    if (crypto().mdContextCopy(context_.get(), other.context_.get()) != 1) {
        fail("EVP_MD_CTX_copy_ex");
    }
}

Sha256& Sha256::operator=(const Sha256& other) {
    // Self-assignment is skipped; otherwise the existing context is overwritten with the other's
    // state, not reallocated.
    if (this != &other && crypto().mdContextCopy(context_.get(), other.context_.get()) != 1) {
        fail("EVP_MD_CTX_copy_ex");
    }
    return *this;
}

Sha256::~Sha256() = default;

void Sha256::reset() {
    if (crypto().digestInit(context_.get(), algorithm(), nullptr) != 1) {
        fail("EVP_DigestInit_ex2");
    }
}

void Sha256::update(const void* data, std::size_t length) {
    // Empty input skips the library call.
    if (length > 0 && crypto().digestUpdate(context_.get(), data, length) != 1) {
        fail("EVP_DigestUpdate");
    }
}

Digest Sha256::finish() {
    Digest digest{};
    unsigned int length = 0;
    // A reported length other than 32 counts as failure, so a returned digest is always completely
    // filled.
    if (crypto().digestFinal(context_.get(), digest.data(), &length) != 1 ||
        length != digest.size()) {
        fail("EVP_DigestFinal_ex");
    }
    return digest;
}

} // namespace ferrow::clutter
