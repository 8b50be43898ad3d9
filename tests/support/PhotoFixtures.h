#pragma once

#include <QImage>

#include <cstdint>
#include <string>

namespace ferrow::testsupport {

// The EXIF fields a camera writes that the photo library reads; empty texts are left out.
struct ExifFields {
    std::string dateTimeOriginal; // "YYYY:MM:DD HH:MM:SS"
    std::string subSeconds;       // "250"
    std::string offset;           // "+02:00"
    int orientation = 0;          // 1 to 8; 0 leaves the tag out
};

// Fields with only a capture date (and its offset from UTC).
ExifFields takenAt(std::string dateTimeOriginal, std::string offset = "+00:00");

// The EXIF block (starting with "Exif" and two zero bytes) holding the fields, made by libexif.
std::string exifBlock(const ExifFields& fields);
// The image as JPEG bytes (quality 90 unless told) with the EXIF block in an APP1 segment behind
// the JFIF segment.
std::string jpegWithExif(const QImage& image, const ExifFields& fields, int quality = 90);
// The image as HEIC bytes with the EXIF block attached to the primary image.
std::string heicWithExif(const QImage& image, const ExifFields& fields);

// ISO base media boxes, built by hand.
std::string box(const std::string& type, const std::string& payload);
std::string bigEndian32(std::uint32_t value);
std::string bigEndian64(std::uint64_t value);

// What a hand-built movie header says.
struct MovieFields {
    std::uint64_t creationTime = 0; // seconds since 1904-01-01 UTC
    std::uint32_t timeScale = 600;
    std::uint64_t duration = 0; // in time-scale units
    int width = 1920;
    int height = 1080;
    bool quarterTurn = false;
    bool wide = false;    // version 1 boxes (64-bit times)
    bool hasVideo = true; // a video track ("vide"), or only a sound track ("soun")
};

// "moov" with "mvhd" and one track ("tkhd", "mdia"/"hdlr").
std::string movieBox(const MovieFields& fields);
// Writes an MP4 file at `path`: "ftyp", an "mdat" of `mediaBytes` bytes that are never written
// (the file is sparse) and the movie box behind it.
void writeSparseMovie(const std::string& path, std::int64_t mediaBytes, const MovieFields& fields);

// Seconds from 1904-01-01 to 1970-01-01.
inline constexpr std::uint64_t movieEpochOffset = 2'082'844'800;

} // namespace ferrow::testsupport
