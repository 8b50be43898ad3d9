#pragma once

#include "host/photos/PhotoLibrary.h"
#include "platform/photolib/FolderPhotoLibrary.h"

namespace ferrow {

// The folder-backed photo library as the look-alike phase and the blur test see it: thumbnails
// decoded from the asset's own file (HEIC and HEIF through libheif), answered at once. A video's
// picture is the one the desktop's thumbnail cache holds for it, else a frame made by the
// thumbnailer program when one is installed, else none. Identifiers that name no asset give no
// image. It may be asked from several threads at once.
class FolderThumbnails final : public PhotoLibrary {
public:
    explicit FolderThumbnails(platform::FolderPhotoLibrary library);

    void requestThumbnail(const std::string& localIdentifier, int maxSide,
                          ThumbnailReply reply) override;

    // The thumbnail itself; nothing when there is none.
    std::optional<QImage> thumbnail(const std::string& localIdentifier, int maxSide) const;

private:
    static std::optional<QImage> videoFrame(const std::string& path, int maxSide);
    platform::FolderPhotoLibrary library_;
};

} // namespace ferrow
