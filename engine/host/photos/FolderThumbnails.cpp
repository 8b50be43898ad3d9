#include "host/photos/FolderThumbnails.h"

#include "host/photos/ThumbnailDecoder.h"
#include "platform/fs/RegularFile.h"
#include "platform/photolib/AssetReader.h"
#include "platform/photolib/HeifImage.h"

namespace ferrow {

FolderThumbnails::FolderThumbnails(platform::FolderPhotoLibrary library)
    : library_(std::move(library)) {}

std::optional<QImage> FolderThumbnails::thumbnail(const std::string& localIdentifier,
                                                  int maxSide) const {
    std::optional<std::string> path;
    try {
        path = library_.path(localIdentifier);
    } catch (const platform::PhotoLibraryError&) {
        return std::nullopt;
    }
    if (!path || platform::mediaTypeOfName(localIdentifier) != platform::PhotoMediaType::image) {
        return std::nullopt;
    }
    if (platform::isHeifName(localIdentifier)) {
        const auto file = platform::RegularFile::open(*path);
        return file ? platform::decodeHeif(*file, maxSide) : std::nullopt;
    }
    return decodeThumbnail(*path, maxSide);
}

void FolderThumbnails::requestThumbnail(const std::string& localIdentifier, int maxSide,
                                        ThumbnailReply reply) {
    reply.deliver(thumbnail(localIdentifier, maxSide), false);
    reply.finish();
}

} // namespace ferrow
