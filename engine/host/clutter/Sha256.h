#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>

struct evp_md_ctx_st;

namespace ferrow::clutter {

using Digest = std::array<unsigned char, 32>;

// 64 lowercase hexadecimal digits.
std::string hexString(const Digest& digest);

// A running SHA-256 digest on OpenSSL's EVP interface. Copying continues from the same state.
class Sha256 {
public:
    Sha256();
    Sha256(const Sha256& other);
    Sha256& operator=(const Sha256& other);
    Sha256(Sha256&&) noexcept = default;
    Sha256& operator=(Sha256&&) noexcept = default;
    ~Sha256();

    void update(const void* data, std::size_t length);
    // The digest of everything fed so far; the object is then spent until reset.
    Digest finish();
    void reset();

private:
    struct Free {
        void operator()(evp_md_ctx_st* context) const;
    };
    std::unique_ptr<evp_md_ctx_st, Free> context_;
};

} // namespace ferrow::clutter
