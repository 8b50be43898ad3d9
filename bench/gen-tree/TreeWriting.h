#pragma once

#include <cstdint>
#include <string>

namespace brimvale::bench {

// Bytes written with a stream seeded by the head seed up to this offset, by the tail seed after.
inline constexpr std::int64_t headBytes = 64 * 1024;

// splitmix64: small, fast and the same on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::int64_t between(std::int64_t low, std::int64_t high) { // inclusive
        return low + static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(high - low + 1));
    }
    double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }

private:
    std::uint64_t state_;
};

// Throws std::runtime_error naming `path` and the system's reason (errno).
[[noreturn]] void failOn(const std::string& what, const std::string& path);

// Writes a new file of `size` bytes: a stream seeded by `headSeed` for the first 64 KiB and by
// `tailSeed` after; the last byte is XORed with `lastByteFlip` (0 leaves it). Throws when the
// file exists or cannot be written.
void writeContents(const std::string& path, std::int64_t size, std::uint64_t headSeed,
                   std::uint64_t tailSeed, unsigned char lastByteFlip = 0);

// Sets the modification and access times of `path` to `secondsAgo` before `now`.
void setAge(const std::string& path, std::int64_t secondsAgo, std::int64_t now);

// Seconds since 1970 now.
std::int64_t nowInSeconds();

} // namespace brimvale::bench
