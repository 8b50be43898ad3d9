#pragma once

#include <libheif/heif.h>

namespace ferrow::platform {

// The HEIF decoder's functions, looked up when the first HEIF file is read: the decoder and its
// codecs are loaded then, not when the program starts.
struct HeifLibrary {
    decltype(&::heif_context_alloc) contextAlloc = nullptr;
    decltype(&::heif_context_free) contextFree = nullptr;
    decltype(&::heif_context_read_from_reader) contextReadFromReader = nullptr;
    decltype(&::heif_context_get_primary_image_handle) contextGetPrimaryImageHandle = nullptr;
    decltype(&::heif_image_handle_release) handleRelease = nullptr;
    decltype(&::heif_image_handle_get_width) handleGetWidth = nullptr;
    decltype(&::heif_image_handle_get_height) handleGetHeight = nullptr;
    decltype(&::heif_image_handle_get_list_of_metadata_block_IDs) handleGetMetadataIds = nullptr;
    decltype(&::heif_image_handle_get_metadata_size) handleGetMetadataSize = nullptr;
    decltype(&::heif_image_handle_get_metadata) handleGetMetadata = nullptr;
    decltype(&::heif_image_handle_get_number_of_thumbnails) handleGetThumbnailCount = nullptr;
    decltype(&::heif_image_handle_get_list_of_thumbnail_IDs) handleGetThumbnailIds = nullptr;
    decltype(&::heif_image_handle_get_thumbnail) handleGetThumbnail = nullptr;
    decltype(&::heif_decode_image) decodeImage = nullptr;
    decltype(&::heif_image_release) imageRelease = nullptr;
    decltype(&::heif_image_get_width) imageGetWidth = nullptr;
    decltype(&::heif_image_get_height) imageGetHeight = nullptr;
    decltype(&::heif_image_get_plane_readonly) imageGetPlaneReadonly = nullptr;

    // The decoder, loaded on the first call; none when the system lacks it, in which case HEIF
    // files are read as unreadable.
    static const HeifLibrary* get();
};

} // namespace ferrow::platform
