#include "platform/photolib/AssetReader.h"

#include "core/photos/JpegQuality.h"
#include "platform/fs/RegularFile.h"
#include "platform/photolib/ExifDate.h"
#include "platform/photolib/HeifImage.h"
#include "platform/photolib/MovieHeader.h"

#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <cctype>

#include <fcntl.h>
#include <sys/stat.h>

namespace ferrow::platform {
namespace {

// How much of a TIFF file is searched for its EXIF data (its directories may lie anywhere).
constexpr std::size_t tiffSearchBytes = 256 * 1024;
// A JPEG's EXIF segment and quantisation tables come among its first markers.
constexpr int jpegMarkersSearched = 32;

std::string lowercase(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

std::string extension(std::string_view name) {
    const auto slash = name.rfind('/');
    const auto base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const auto dot = base.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string()
                                                     : lowercase(base.substr(dot + 1));
}

// Containers whose header our movie parser reads.
bool isMovieBoxName(std::string_view name) {
    static constexpr std::array<std::string_view, 5> kinds{"mp4", "m4v", "mov", "3gp", "3g2"};
    return std::ranges::find(kinds, extension(name)) != kinds.end();
}

std::chrono::system_clock::time_point timeOf(std::int64_t seconds, std::int64_t nanoseconds) {
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanoseconds)));
}

// What the header of an image file tells besides its pixels.
struct ImageHeader {
    std::string exif;               // the EXIF data for libexif; empty when there is none
    std::optional<int> jpegQuality; // a JPEG's quality, told by its quantisation table
};

// The header of a TIFF file (its start, holding the EXIF data), or a JPEG's segments before the
// image data, found by walking its markers: the "APP1" segment with the EXIF data (read alone)
// and the quantisation tables. Empty for other files.
ImageHeader imageHeader(const RegularFile& file) {
    const std::string head = file.readPrefix(4);
    if (head == std::string("II*\0", 4) || head == std::string("MM\0*", 4)) {
        return {file.readPrefix(tiffSearchBytes), std::nullopt};
    }
    ImageHeader header;
    if (!head.starts_with("\xFF\xD8")) {
        return header;
    }
    std::int64_t offset = 2;
    for (int i = 0; i < jpegMarkersSearched; ++i) {
        unsigned char marker[4];
        std::size_t got = 0;
        if (!file.readAt(offset, marker, 4, got) || got != 4 || marker[0] != 0xFF) {
            return header;
        }
        const int length = (marker[2] << 8) | marker[3];
        if (marker[1] == 0xDA || marker[1] == 0xD9 || length < 2) {
            return header; // the image data (or the end of the file) comes next
        }
        const bool exifSegment = marker[1] == 0xE1 && header.exif.empty();
        const bool tableSegment = marker[1] == 0xDB && !header.jpegQuality;
        if (exifSegment || tableSegment) {
            std::string segment(std::size_t(length - 2), '\0');
            if (file.readAt(offset + 4, segment.data(), segment.size(), got) &&
                got == segment.size()) {
                if (exifSegment && segment.starts_with(std::string_view("Exif\0\0", 6))) {
                    header.exif = std::move(segment);
                } else if (tableSegment) {
                    header.jpegQuality = jpegQuality(segment);
                }
            }
        }
        offset += 2 + length;
    }
    return header;
}

// Pixel sizes from the image's header, turned as its orientation says.
void readImageSize(const RegularFile& file, PhotoAsset& asset) {
    QFile device;
    if (!device.open(file.descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        return;
    }
    QImageReader reader(&device);
    const QSize size = reader.size();
    if (!size.isValid()) {
        return;
    }
    const bool quarterTurn =
        (reader.transformation() & QImageIOHandler::TransformationRotate90) != 0;
    asset.pixelWidth = quarterTurn ? size.height() : size.width();
    asset.pixelHeight = quarterTurn ? size.width() : size.height();
}

void readImage(const RegularFile& file, const std::string& name, PhotoAsset& asset) {
    if (isHeifName(name)) {
        if (const auto info = readHeifInfo(file)) {
            asset.pixelWidth = info->pixelWidth;
            asset.pixelHeight = info->pixelHeight;
            asset.creationDate = exifCaptureDate(
                reinterpret_cast<const unsigned char*>(info->exif.data()), info->exif.size());
        }
        return;
    }
    const ImageHeader header = imageHeader(file);
    asset.creationDate = exifCaptureDate(reinterpret_cast<const unsigned char*>(header.exif.data()),
                                         header.exif.size());
    asset.jpegQuality = header.jpegQuality;
    readImageSize(file, asset);
}

void readVideo(const RegularFile& file, const std::string& name, PhotoAsset& asset) {
    if (!isMovieBoxName(name)) {
        return;
    }
    if (const auto header = readMovieHeader(file)) {
        asset.duration = header->duration;
        asset.pixelWidth = header->pixelWidth;
        asset.pixelHeight = header->pixelHeight;
        asset.creationDate = header->creationDate;
    }
}

} // namespace

PhotoMediaType mediaTypeOfName(std::string_view name) {
    static constexpr std::array<std::string_view, 12> images{
        "jpg", "jpeg", "jpe", "png", "gif", "bmp", "webp", "tif", "tiff", "heic", "heif", "avif"};
    static constexpr std::array<std::string_view, 13> videos{"mp4", "m4v",  "mov",  "3gp", "3g2",
                                                             "avi", "mkv",  "webm", "mts", "m2ts",
                                                             "mpg", "mpeg", "wmv"};
    const std::string kind = extension(name);
    if (kind.empty()) {
        return PhotoMediaType::unknown;
    }
    if (std::ranges::find(images, kind) != images.end()) {
        return PhotoMediaType::image;
    }
    if (std::ranges::find(videos, kind) != videos.end()) {
        return PhotoMediaType::video;
    }
    return PhotoMediaType::unknown;
}

bool isHeifName(std::string_view name) {
    const std::string kind = extension(name);
    return kind == "heic" || kind == "heif" || kind == "avif";
}

bool isScreenshotName(std::string_view localIdentifier) {
    std::size_t start = 0;
    while (true) {
        const auto slash = localIdentifier.find('/', start);
        const std::string component = lowercase(localIdentifier.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) {
            return component.starts_with("screenshot") || component.starts_with("screen shot");
        }
        if (component == "screenshots") {
            return true;
        }
        start = slash + 1;
    }
}

std::optional<PhotoAsset> readAsset(const std::string& path, const std::string& localIdentifier) {
    const PhotoMediaType type = mediaTypeOfName(localIdentifier);
    if (type == PhotoMediaType::unknown) {
        return std::nullopt;
    }
    const auto file = RegularFile::open(path);
    if (!file) {
        return std::nullopt;
    }
    PhotoAsset asset;
    asset.localIdentifier = localIdentifier;
    asset.mediaType = type;
    asset.resourceSizes = {file->size()};
    asset.changedSeconds = file->status().st_ctim.tv_sec;
    asset.changedNanoseconds = file->status().st_ctim.tv_nsec;
    asset.modificationDate = timeOf(file->status().st_mtim.tv_sec, file->status().st_mtim.tv_nsec);
    if (type == PhotoMediaType::image) {
        readImage(*file, localIdentifier, asset);
        if (isScreenshotName(localIdentifier)) {
            asset.mediaSubtypes |= screenshotSubtype;
        }
    } else {
        readVideo(*file, localIdentifier, asset);
    }
    // Without a capture date, the date the file manager shows: a copy made to keep it keeps it,
    // while its birth time only tells when this copy landed on this disk.
    if (!asset.creationDate) {
        asset.creationDate = asset.modificationDate;
    }
    return asset;
}

} // namespace ferrow::platform
