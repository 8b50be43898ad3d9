/*
 * Reads the box tree of a QuickTime or ISO media file to get its creation date, duration and video
 * size without decoding anything. readMovieHeader finds the top-level "moov" box and walks its
 * children. The first readable "mvhd" gives the date and duration, and the first video "trak" with
 * a readable "tkhd" gives the size. Every BoxWalker shares one budget counter, so the boxes read
 * across all levels together are bounded by maximumBoxes. Without a readable "mvhd" there is no
 * header.
 */
#include "platform/photolib/MovieHeader.h"

#include "core/Dates.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace ferrow::platform {
namespace {

// Seconds from 1904-01-01 (the movie epoch) to 1970-01-01.
constexpr std::int64_t movieEpochOffset = 2'082'844'800;
// More boxes than any real movie header holds before its "moov" and inside it.
constexpr int maximumBoxes = 100'000;

struct Box {
    std::array<char, 4> type{};
    // Both offsets are absolute positions in the file.
    std::int64_t payload = 0; // offset of the contents
    std::int64_t end = 0;     // offset just past the box
    bool is(std::string_view name) const { return std::string_view(type.data(), 4) == name; }
};

std::uint64_t bigEndian(const unsigned char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

// Walks the boxes between two offsets of the file.
class BoxWalker {
public:
    BoxWalker(const RegularFile& file, int& budget, std::int64_t begin, std::int64_t end)
        : file_(file), budget_(budget), next_(begin), end_(end) {}

    // The next box, or nothing at the end, on a damaged header or when the budget is spent.
    std::optional<Box> next() {
        // Fewer than 8 bytes left cannot hold a box header. Each attempt spends the shared budget,
        // so once it goes negative every walker stops.
        if (next_ + 8 > end_ || --budget_ < 0) {
            return std::nullopt;
        }
        unsigned char header[16];
        std::size_t got = 0;
        if (!file_.readAt(next_, header, 8, got) || got != 8) {
            return std::nullopt;
        }
        Box box;
        std::memcpy(box.type.data(), header + 4, 4);
        std::uint64_t size = bigEndian(header, 4);
        std::int64_t headerSize = 8;
        // A size of 1 means a 64-bit size follows in the next 8 bytes, making the header 16 bytes
        // long.
        if (size == 1) {
            if (next_ + 16 > end_ || !file_.readAt(next_ + 8, header + 8, 8, got) || got != 8) {
                return std::nullopt;
            }
            size = bigEndian(header + 8, 8);
            headerSize = 16;
        } else if (size == 0) {
            size = static_cast<std::uint64_t>(end_ - next_); // up to the end of its container
        }
        // A box smaller than its header, or reaching past its container, ends the walk. For
        // example, a box at 100 with size 40 inside a container ending at 120 is refused.
        if (size < static_cast<std::uint64_t>(headerSize) ||
            size > static_cast<std::uint64_t>(end_ - next_)) {
            return std::nullopt;
        }
        box.payload = next_ + headerSize;
        box.end = next_ + static_cast<std::int64_t>(size);
        next_ = box.end;
        return box;
    }

    std::optional<Box> find(std::string_view type) {
        while (auto box = next()) {
            if (box->is(type)) {
                return box;
            }
        }
        return std::nullopt;
    }

private:
    const RegularFile& file_;
    int& budget_;
    std::int64_t next_;
    std::int64_t end_;
};

// Reads the first bytes of a box's contents; false when it is shorter.
template <std::size_t N>
bool readPayload(const RegularFile& file, const Box& box, std::array<unsigned char, N>& bytes,
                 std::size_t needed) {
    if (needed > N || box.end - box.payload < static_cast<std::int64_t>(needed)) {
        return false;
    }
    std::size_t got = 0;
    return file.readAt(box.payload, bytes.data(), needed, got) && got == needed;
}

// "mvhd": creation time, time scale and duration.
bool readMovieBox(const RegularFile& file, const Box& box, MovieHeader& header) {
    std::array<unsigned char, 32> bytes{};
    if (!readPayload(file, box, bytes, 4)) {
        return false;
    }
    // Version 1 stores times and duration in 8 bytes. Times come after the 4 version/flag bytes,
    // so the payload is 20 bytes for version 0 and 32 bytes for version 1.
    const bool wide = bytes[0] == 1;
    if (!readPayload(file, box, bytes, wide ? 32 : 20)) {
        return false;
    }
    const std::uint64_t created = wide ? bigEndian(&bytes[4], 8) : bigEndian(&bytes[4], 4);
    const std::uint64_t scale = wide ? bigEndian(&bytes[20], 4) : bigEndian(&bytes[12], 4);
    const std::uint64_t length = wide ? bigEndian(&bytes[24], 8) : bigEndian(&bytes[16], 4);
    const std::uint64_t unknown = wide ? UINT64_MAX : UINT32_MAX;
    // An all-ones duration means unknown. For example, a length of 90000 at a scale of 600 gives
    // 150 seconds.
    if (scale != 0 && length != unknown) {
        header.duration = double(length) / double(scale);
    }
    // Unset (0) times and times the clock cannot hold (beyond 2262) are no date.
    if (created != 0 && created < 253'402'300'800ULL + movieEpochOffset) {
        // Shifts the time from the 1904 epoch to the Unix epoch: 2,082,844,800 becomes 1970-01-01.
        const auto when = fromEpochSeconds(static_cast<std::int64_t>(created) - movieEpochOffset);
        if (when != std::chrono::system_clock::time_point::max()) {
            header.creationDate = when;
        }
    }
    return true;
}

// "tkhd": the track's shown width and height (16.16 fixed point) and its turn.
bool readTrackSize(const RegularFile& file, const Box& box, int& width, int& height) {
    std::array<unsigned char, 96> bytes{};
    if (!readPayload(file, box, bytes, 4)) {
        return false;
    }
    // The 36-byte matrix starts at 40 (version 0) or 52 (version 1). Width and height follow it,
    // hence matrix + 44 bytes are read.
    const std::size_t matrix = bytes[0] == 1 ? 52 : 40;
    if (!readPayload(file, box, bytes, matrix + 44)) {
        return false;
    }
    const auto a = static_cast<std::int32_t>(bigEndian(&bytes[matrix], 4));
    const auto d = static_cast<std::int32_t>(bigEndian(&bytes[matrix + 16], 4));
    // The 16.16 value is shifted right by 16 to drop the fraction: 0x07800000 gives 1920.
    width = static_cast<int>(bigEndian(&bytes[matrix + 36], 4) >> 16);
    height = static_cast<int>(bigEndian(&bytes[matrix + 40], 4) >> 16);
    // With both diagonal entries zero the matrix turns the track a quarter turn, so a stored 1920
    // x 1080 becomes 1080 x 1920.
    if (a == 0 && d == 0) { // a quarter turn
        std::swap(width, height);
    }
    return true;
}

// Whether the track's "mdia"/"hdlr" names a video handler.
bool isVideoTrack(const RegularFile& file, const Box& track, int& budget) {
    BoxWalker inTrack(file, budget, track.payload, track.end);
    const auto media = inTrack.find("mdia");
    if (!media) {
        return false;
    }
    BoxWalker inMedia(file, budget, media->payload, media->end);
    const auto handler = inMedia.find("hdlr");
    std::array<unsigned char, 12> bytes{};
    // The handler type sits after the 4 version/flag bytes and 4 reserved bytes.
    return handler && readPayload(file, *handler, bytes, 12) &&
           std::memcmp(&bytes[8], "vide", 4) == 0;
}

} // namespace

std::optional<MovieHeader> readMovieHeader(const RegularFile& file) {
    int budget = maximumBoxes;
    BoxWalker top(file, budget, 0, file.size());
    const auto movie = top.find("moov");
    if (!movie) {
        return std::nullopt;
    }
    MovieHeader header;
    bool haveMovieBox = false;
    bool haveSize = false;
    BoxWalker inMovie(file, budget, movie->payload, movie->end);
    while (const auto box = inMovie.next()) {
        // Only the first readable "mvhd" counts. A video track without a readable "tkhd" leaves
        // haveSize false, so a later track can still supply the size.
        if (box->is("mvhd") && !haveMovieBox) {
            haveMovieBox = readMovieBox(file, *box, header);
        } else if (box->is("trak") && !haveSize && isVideoTrack(file, *box, budget)) {
            BoxWalker inTrack(file, budget, box->payload, box->end);
            const auto trackHeader = inTrack.find("tkhd");
            haveSize = trackHeader &&
                       readTrackSize(file, *trackHeader, header.pixelWidth, header.pixelHeight);
        }
    }
    if (!haveMovieBox) {
        return std::nullopt;
    }
    // Forces the duration to a finite, non-negative value, with 0 otherwise.
    if (!std::isfinite(header.duration) || header.duration < 0) {
        header.duration = 0;
    }
    return header;
}

} // namespace ferrow::platform
