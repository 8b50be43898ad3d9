#include "host/clutter/Sha256.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>

namespace ferrow::clutter {
namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "Sha256: %s failed\n", what);
    std::abort();
}

// Fetched once: an implicit fetch on every initialisation costs more than hashing a small file.
const EVP_MD* algorithm() {
    static EVP_MD* const fetched = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return fetched != nullptr ? fetched : EVP_sha256();
}

EVP_MD_CTX* newContext() {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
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
        text += digits[byte >> 4];
        text += digits[byte & 0x0f];
    }
    return text;
}

void Sha256::Free::operator()(evp_md_ctx_st* context) const {
    EVP_MD_CTX_free(context);
}

Sha256::Sha256() : context_(newContext()) {
    reset();
}

Sha256::Sha256(const Sha256& other) : context_(newContext()) {
    if (EVP_MD_CTX_copy_ex(context_.get(), other.context_.get()) != 1) {
        fail("EVP_MD_CTX_copy_ex");
    }
}

Sha256& Sha256::operator=(const Sha256& other) {
    if (this != &other && EVP_MD_CTX_copy_ex(context_.get(), other.context_.get()) != 1) {
        fail("EVP_MD_CTX_copy_ex");
    }
    return *this;
}

Sha256::~Sha256() = default;

void Sha256::reset() {
    if (EVP_DigestInit_ex2(context_.get(), algorithm(), nullptr) != 1) {
        fail("EVP_DigestInit_ex2");
    }
}

void Sha256::update(const void* data, std::size_t length) {
    if (length > 0 && EVP_DigestUpdate(context_.get(), data, length) != 1) {
        fail("EVP_DigestUpdate");
    }
}

Digest Sha256::finish() {
    Digest digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context_.get(), digest.data(), &length) != 1 ||
        length != digest.size()) {
        fail("EVP_DigestFinal_ex");
    }
    return digest;
}

} // namespace ferrow::clutter
