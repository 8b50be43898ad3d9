/*
 * Reads HEIF files through libheif functions that are loaded at runtime. openPrimary gives libheif
 * a reader over a RegularFile, whose callbacks keep their own position in FileReader, and fetches
 * the primary image handle. readHeifInfo takes the handle's shown size and its EXIF block.
 * decodeHeif picks a large-enough thumbnail or the primary, decodes it to RGBA and copies it into
 * a QImage. Every libheif object is released by a unique_ptr deleter that calls back into
 * HeifLibrary, and both entry points give nothing when libheif is not loaded.
 */
#include "platform/photolib/HeifImage.h"

#include "platform/photolib/HeifLibrary.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace ferrow::platform {
namespace {

// libheif reads the file through the open descriptor, by position.
struct FileReader {
    // Borrowed: the caller's file must outlive the context that reads through it.
    const RegularFile* file = nullptr;
    std::int64_t position = 0;
};

std::int64_t readerPosition(void* user) {
    return static_cast<FileReader*>(user)->position;
}

int readerRead(void* data, std::size_t size, void* user) {
    auto* reader = static_cast<FileReader*>(user);
    std::size_t got = 0;
    // Anything less than the full count is a failure (-1 to libheif). The position moves only
    // after a complete read.
    if (!reader->file->readAt(reader->position, data, size, got) || got != size) {
        return -1;
    }
    reader->position += static_cast<std::int64_t>(size);
    return 0;
}

int readerSeek(std::int64_t position, void* user) {
    auto* reader = static_cast<FileReader*>(user);
    // Seeking exactly to the file's size (its end) is allowed; beyond it is refused.
    if (position < 0 || position > reader->file->size()) {
        return -1;
    }
    reader->position = position;
    return 0;
}

heif_reader_grow_status readerWait(std::int64_t target, void* user) {
    // The whole file is already present, so any target within its size counts as reached at once.
    return target <= static_cast<FileReader*>(user)->file->size()
               ? heif_reader_grow_status_size_reached
               : heif_reader_grow_status_size_beyond_eof;
}

// The reader's API version (1) followed by its callbacks, in the order of heif_reader's fields.
const heif_reader fileReader{1, readerPosition, readerRead, readerSeek, readerWait};

struct ContextRelease {
    void operator()(heif_context* context) const { HeifLibrary::get()->contextFree(context); }
};
struct HandleRelease {
    void operator()(heif_image_handle* handle) const { HeifLibrary::get()->handleRelease(handle); }
};
struct ImageRelease {
    void operator()(heif_image* image) const { HeifLibrary::get()->imageRelease(image); }
};
using Handle = std::unique_ptr<heif_image_handle, HandleRelease>;

// The opened file and its primary image.
struct Opened {
    // libheif keeps a pointer to this reader, so Opened is heap-allocated and never moved. Members
    // are destroyed in reverse order, so the handle is released before its context is freed.
    FileReader reader;
    std::unique_ptr<heif_context, ContextRelease> context;
    Handle primary;
};

std::unique_ptr<Opened> openPrimary(const HeifLibrary& heif, const RegularFile& file) {
    auto opened = std::make_unique<Opened>();
    opened->reader.file = &file;
    opened->context.reset(heif.contextAlloc());
    if (!opened->context) {
        return nullptr;
    }
    if (heif.contextReadFromReader(opened->context.get(), &fileReader, &opened->reader, nullptr)
            .code != heif_error_Ok) {
        return nullptr;
    }
    heif_image_handle* primary = nullptr;
    if (heif.contextGetPrimaryImageHandle(opened->context.get(), &primary).code != heif_error_Ok) {
        return nullptr;
    }
    opened->primary.reset(primary);
    return opened;
}

std::string exifBlock(const HeifLibrary& heif, const heif_image_handle* handle) {
    heif_item_id id = 0;
    // Only the first "Exif" block is asked for; any count other than 1 means there is none.
    if (heif.handleGetMetadataIds(handle, "Exif", &id, 1) != 1) {
        return {};
    }
    const std::size_t size = heif.handleGetMetadataSize(handle, id);
    // Fewer than 4 bytes cannot hold the leading offset; blocks over 16 MiB are refused.
    if (size < 4 || size > 16 * 1024 * 1024) {
        return {};
    }
    std::string block(size, '\0');
    if (heif.handleGetMetadata(handle, id, block.data()).code != heif_error_Ok) {
        return {};
    }
    // The block starts with the offset of the TIFF header behind those four bytes.
    const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());
    // A big-endian offset. For example, a 100-byte block with offset 6 yields bytes 10 to 99. An
    // offset of exactly size - 4 yields an empty string.
    const std::uint32_t offset = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
                                 (std::uint32_t(bytes[2]) << 8) | std::uint32_t(bytes[3]);
    if (offset > size - 4) {
        return {};
    }
    return block.substr(4 + offset);
}

std::optional<QImage> decoded(const HeifLibrary& heif, const heif_image_handle* handle) {
    heif_image* raw = nullptr;
    // Asks for interleaved 8-bit RGBA, 4 bytes per pixel, which matches QImage::Format_RGBA8888.
    if (heif.decodeImage(handle, &raw, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr)
                .code != heif_error_Ok ||
        raw == nullptr) {
        return std::nullopt;
    }
    const std::unique_ptr<heif_image, ImageRelease> image(raw);
    const int width = heif.imageGetWidth(raw, heif_channel_interleaved);
    const int height = heif.imageGetHeight(raw, heif_channel_interleaved);
    int stride = 0;
    const std::uint8_t* pixels = heif.imageGetPlaneReadonly(raw, heif_channel_interleaved, &stride);
    // A stride of at least width * 4 ensures each row copied below lies inside the plane.
    if (pixels == nullptr || width <= 0 || height <= 0 || stride < width * 4) {
        return std::nullopt;
    }
    QImage copy(width, height, QImage::Format_RGBA8888);
    // A null QImage means its pixel memory could not be allocated.
    if (copy.isNull()) {
        return std::nullopt;
    }
    // Copied row by row because libheif's stride may include padding that differs from QImage's.
    for (int y = 0; y < height; ++y) {
        std::memcpy(copy.scanLine(y), pixels + std::ptrdiff_t(y) * stride, std::size_t(width) * 4);
    }
    return copy;
}

} // namespace

std::optional<HeifInfo> readHeifInfo(const RegularFile& file) {
    const HeifLibrary* library = HeifLibrary::get();
    if (library == nullptr) {
        return std::nullopt;
    }
    const HeifLibrary& heif = *library;
    const auto opened = openPrimary(heif, file);
    if (!opened) {
        return std::nullopt;
    }
    HeifInfo info;
    info.pixelWidth = heif.handleGetWidth(opened->primary.get());
    info.pixelHeight = heif.handleGetHeight(opened->primary.get());
    info.exif = exifBlock(heif, opened->primary.get());
    return info;
}

std::optional<QImage> decodeHeif(const RegularFile& file, int maxSide) {
    const HeifLibrary* library = HeifLibrary::get();
    if (maxSide <= 0 || library == nullptr) {
        return std::nullopt;
    }
    const HeifLibrary& heif = *library;
    const auto opened = openPrimary(heif, file);
    if (!opened) {
        return std::nullopt;
    }
    // The smallest embedded thumbnail that still fills the requested size.
    Handle source;
    const int count = heif.handleGetThumbnailCount(opened->primary.get());
    // A negative count is treated as no thumbnails, and the ids vector is sized for the list call
    // to fill.
    std::vector<heif_item_id> ids(std::size_t(std::max(count, 0)));
    heif.handleGetThumbnailIds(opened->primary.get(), ids.data(), count);
    for (const heif_item_id id : ids) {
        heif_image_handle* thumbnail = nullptr;
        if (heif.handleGetThumbnail(opened->primary.get(), id, &thumbnail).code != heif_error_Ok) {
            continue;
        }
        Handle candidate(thumbnail);
        const int side = std::max(heif.handleGetWidth(thumbnail), heif.handleGetHeight(thumbnail));
        // The smallest thumbnail whose longer side reaches maxSide wins. For example, with maxSide
        // 256 and thumbnails of 160, 320 and 1024, the 320 one is used. When none is large enough
        // the primary image is decoded, and candidates that are not kept are released when they
        // leave scope.
        if (side >= maxSide && (!source || side < std::max(heif.handleGetWidth(source.get()),
                                                           heif.handleGetHeight(source.get())))) {
            source = std::move(candidate);
        }
    }
    auto image = decoded(heif, source ? source.get() : opened->primary.get());
    // Fitted inside the square with aspect kept: 4032 x 3024 with maxSide 1024 becomes 1024 x 768.
    if (image && (image->width() > maxSide || image->height() > maxSide)) {
        *image = image->scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

} // namespace ferrow::platform
