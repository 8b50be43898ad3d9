/*
 * Writes file contents that depend only on two seeds, sets a path's times, reads the wall clock
 * and turns a failed system call into an exception naming the path. writeContents fills a 64 KiB
 * buffer with splitmix64 words and writes it out chunk by chunk. Words before offset headBytes
 * come from the head stream and the rest from the tail stream. The Descriptor closes the file both
 * on return and while a throw unwinds.
 */
#include "TreeWriting.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale::bench {
namespace {

// Closes the descriptor however the writing ends.
struct Descriptor {
    int fd;
    // Runs on normal return and while failOn's exception unwinds; a negative fd, from a failed
    // open, is left alone.
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

} // namespace

void failOn(const std::string& what, const std::string& path) {
    // Reads errno at the moment it is called, so it has to come straight after the failing call.
    throw std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

void writeContents(const std::string& path, std::int64_t size, std::uint64_t headSeed,
                   std::uint64_t tailSeed, unsigned char lastByteFlip) {
    // O_EXCL makes an existing path an error instead of overwriting it.
    const Descriptor file{::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
    if (file.fd < 0) {
        failOn("cannot create", path);
    }
    std::array<std::uint64_t, 8192> buffer{};
    Random head(headSeed);
    Random tail(tailSeed);
    std::int64_t written = 0;
    while (written < size) {
        const std::int64_t chunk =
            std::min<std::int64_t>(size - written, static_cast<std::int64_t>(sizeof(buffer)));
        // The buffer is exactly headBytes long, so the first chunk is all head words and every
        // later one is all tail words. For example, size 100001 gives 65536 head bytes, then a
        // 34465-byte chunk of 4309 tail words; the unused 7 bytes of the last word are never
        // written.
        const auto words = static_cast<std::size_t>((chunk + 7) / 8);
        for (std::size_t i = 0; i < words; ++i) {
            const std::int64_t offset = written + static_cast<std::int64_t>(i * 8);
            buffer[i] = offset < headBytes ? head.next() : tail.next();
        }
        auto* bytes = reinterpret_cast<unsigned char*>(buffer.data());
        if (written + chunk == size) {
            // Only the final chunk's last byte is flipped; size 0 never enters the loop and gives
            // an empty file.
            bytes[chunk - 1] ^= lastByteFlip;
        }
        std::int64_t done = 0;
        // write may take fewer bytes than asked, so the rest is resent from where it stopped.
        while (done < chunk) {
            const ssize_t n =
                ::write(file.fd, bytes + done, static_cast<std::size_t>(chunk - done));
            if (n < 0) {
                failOn("cannot write", path);
            }
            done += n;
        }
        written += chunk;
    }
}

void setAge(const std::string& path, std::int64_t secondsAgo, std::int64_t now) {
    // Both times get the same whole second; AT_SYMLINK_NOFOLLOW below dates a symbolic link itself
    // rather than its target.
    const timespec stamp{static_cast<time_t>(now - secondsAgo), 0};
    const std::array<timespec, 2> times{stamp, stamp};
    ::utimensat(AT_FDCWD, path.c_str(), times.data(), AT_SYMLINK_NOFOLLOW);
}

std::int64_t nowInSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace brimvale::bench
