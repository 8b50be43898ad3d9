/*
 * Builds binary photo and movie fixtures: heicWithExif encodes an image with libheif and attaches
 * the block from exifBlock, and the other functions assemble ISO base media boxes by hand. Each
 * box is a big-endian size, a four-letter type and a payload, so movieBox nests boxes by
 * concatenating strings. writeSparseMovie leaves a hole of the media size between the mdat header
 * and moov, and its gtest assertions report into the running test.
 */
#include "support/PhotoFixtures.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <libheif/heif.h>

#include <array>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace ferrow::testsupport {

std::string heicWithExif(const QImage& image, const ExifFields& fields) {
    // RGB888 gives three bytes per pixel, the layout the interleaved RGB plane expects.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
    heif_encoder_set_lossy_quality(encoder, 80);
    heif_image* picture = nullptr;
    heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                      &picture);
    heif_image_add_plane(picture, heif_channel_interleaved, rgb.width(), rgb.height(), 8);
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(picture, heif_channel_interleaved, &stride);
    // Copied row by row, since QImage scan lines and the libheif plane can each be padded to their
    // own stride.
    for (int y = 0; y < rgb.height(); ++y) {
        std::memcpy(plane + std::ptrdiff_t(y) * stride, rgb.constScanLine(y),
                    std::size_t(rgb.width()) * 3);
    }
    heif_image_handle* handle = nullptr;
    heif_context_encode_image(context, picture, encoder, nullptr, &handle);
    // libheif takes the EXIF data from its TIFF header on.
    const std::string exif = exifBlock(fields).substr(6);
    heif_context_add_exif_metadata(context, handle, exif.data(), static_cast<int>(exif.size()));
    heif_image_handle_release(handle);
    heif_image_release(picture);
    heif_encoder_release(encoder);

    std::string bytes;
    heif_writer writer{};
    writer.writer_api_version = 1;
    // A lambda without captures converts to the plain function pointer heif_writer needs; the
    // output string comes through the user pointer.
    writer.write = [](heif_context*, const void* data, std::size_t size, void* user) {
        static_cast<std::string*>(user)->append(static_cast<const char*>(data), size);
        return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
    };
    heif_context_write(context, &writer, &bytes);
    heif_context_free(context);
    return bytes;
}

// Most significant byte first: 0x00000108 becomes 00 00 01 08.
std::string bigEndian32(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[std::size_t(i)] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
    }
    return bytes;
}

std::string bigEndian64(std::uint64_t value) {
    return bigEndian32(static_cast<std::uint32_t>(value >> 32)) +
           bigEndian32(static_cast<std::uint32_t>(value));
}

// The size counts the eight header bytes, so `type` must be four characters: a 16-byte payload
// gives a size of 24.
std::string box(const std::string& type, const std::string& payload) {
    return bigEndian32(static_cast<std::uint32_t>(payload.size() + 8)) + type + payload;
}

std::string movieBox(const MovieFields& fields) {
    // Wide boxes are version 1 with 64-bit times, otherwise version 0 with 32-bit ones, where
    // `time` keeps only the low 32 bits; the flags stay zero.
    const std::string version = fields.wide ? std::string("\x01\0\0\0", 4) : std::string(4, '\0');
    const auto time = [&](std::uint64_t value) {
        return fields.wide ? bigEndian64(value) : bigEndian32(static_cast<std::uint32_t>(value));
    };
    // The unity matrix, or a quarter turn (0 1 / -1 0).
    std::string matrix;
    const std::uint32_t one = 0x00010000;
    const std::uint32_t minusOne = 0xFFFF0000;
    const std::uint32_t w = 0x40000000;
    const std::array<std::uint32_t, 9> quarterTurn{0, one, 0, minusOne, 0, 0, 0, 0, w};
    const std::array<std::uint32_t, 9> unity{one, 0, 0, 0, one, 0, 0, 0, w};
    for (const std::uint32_t value : fields.quarterTurn ? quarterTurn : unity) {
        matrix += bigEndian32(value);
    }
    // Creation and modification time are both creationTime, the rate is 1.0, and the next track ID
    // is 2, after the single track 1.
    const std::string movieHeader =
        box("mvhd", version + time(fields.creationTime) + time(fields.creationTime) +
                        bigEndian32(fields.timeScale) + time(fields.duration) + bigEndian32(one) +
                        std::string(2, '\x01') + std::string(10, '\0') + matrix +
                        std::string(24, '\0') + bigEndian32(2));
    // Width and height go in as 16.16 fixed point, so 1920 is written as 0x07800000.
    const std::string trackHeader = box(
        "tkhd", version + time(fields.creationTime) + time(fields.creationTime) + bigEndian32(1) +
                    std::string(4, '\0') + time(fields.duration) + std::string(8, '\0') +
                    std::string(8, '\0') + matrix + bigEndian32(std::uint32_t(fields.width) << 16) +
                    bigEndian32(std::uint32_t(fields.height) << 16));
    const std::string handler =
        box("hdlr", std::string(8, '\0') + (fields.hasVideo ? "vide" : "soun") +
                        std::string(12, '\0') + "handler" + std::string(1, '\0'));
    const std::string media = box("mdia", box("mdhd", std::string(24, '\0')) + handler);
    return box("moov", movieHeader + box("trak", trackHeader + media));
}

void writeSparseMovie(const std::string& path, std::int64_t mediaBytes, const MovieFields& fields) {
    // Creates or empties the file first, as the open below has no O_CREAT.
    writeFile(path, "");
    // The mdat size includes its own eight header bytes; the ftyp box is 28 bytes, so head is 36,
    // and with mediaBytes of 1000 the movie box starts at offset 1036.
    const std::string head = box("ftyp", std::string("isom") + bigEndian32(512) + "isomiso2mp41") +
                             bigEndian32(static_cast<std::uint32_t>(mediaBytes + 8)) + "mdat";
    const std::string tail = movieBox(fields);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), ssize_t(head.size()));
    ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), off_t(head.size()) + mediaBytes),
              ssize_t(tail.size()));
    ::close(fd);
}

} // namespace ferrow::testsupport
