/*
 * Makes thumbnails for the items of a folder photo library. The item is looked up to a path, and
 * its kind is read from its name: videos use the desktop's shared thumbnail or else the video
 * thumbnailer, HEIF images are decoded from an opened regular file, and other images go to
 * decodeThumbnail. Every failure along the way yields no image. requestThumbnail answers at once
 * with one delivery followed by finish.
 */
#include "host/photos/FolderThumbnails.h"

#include "host/photos/ThumbnailDecoder.h"
#include "platform/fs/RegularFile.h"
#include "platform/photolib/AssetReader.h"
#include "platform/photolib/HeifImage.h"
#include "platform/thumbnails/SharedThumbnails.h"
#include "platform/thumbnails/VideoThumbnailer.h"

namespace ferrow {

FolderThumbnails::FolderThumbnails(platform::FolderPhotoLibrary library)
    : library_(std::move(library)) {}

std::optional<QImage> FolderThumbnails::thumbnail(const std::string& localIdentifier,
                                                  int maxSide) const {
    std::optional<std::string> path;
    // Library errors end as no image instead of reaching the caller.
    try {
        path = library_.path(localIdentifier);
    } catch (const platform::PhotoLibraryError&) {
        return std::nullopt;
    }
    if (!path) {
        return std::nullopt;
    }
    // The kind is decided from the identifier's name, not from the file; items that are neither
    // image nor video get nothing.
    switch (platform::mediaTypeOfName(localIdentifier)) {
    case platform::PhotoMediaType::video:
        return videoFrame(*path, maxSide);
    case platform::PhotoMediaType::image:
        break;
    default:
        return std::nullopt;
    }
    if (platform::isHeifName(localIdentifier)) {
        const auto file = platform::RegularFile::open(*path);
        return file ? platform::decodeHeif(*file, maxSide) : std::nullopt;
    }
    return decodeThumbnail(*path, maxSide);
}

std::optional<QImage> FolderThumbnails::videoFrame(const std::string& path, int maxSide) {
    // A non-positive size yields nothing before any lookup or decoding.
    if (maxSide <= 0) {
        return std::nullopt;
    }
    // The picture the desktop already made, else one made now by the thumbnailer.
    std::optional<QImage> frame = platform::sharedThumbnail(path);
    if (!frame) {
        return platform::videoFrame(path, maxSide);
    }
    // The shared picture is only scaled down, never up; 512x256 with maxSide 256 becomes 256x128.
    if (frame->width() > maxSide || frame->height() > maxSide) {
        *frame = frame->scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return frame;
}

void FolderThumbnails::requestThumbnail(const std::string& localIdentifier, int maxSide,
                                        ThumbnailReply reply) {
    // The result, even an empty one, is delivered once with false, and finish follows.
    reply.deliver(thumbnail(localIdentifier, maxSide), false);
    reply.finish();
}

} // namespace ferrow
