/*
 * Looks up libheif's functions by name in the shared library, all or nothing. load fills a
 * HeifLibrary from SharedLibrary::resolve. get keeps both the library and the result in
 * function-local statics, so the lookup runs at most once per process.
 */
#include "platform/photolib/HeifLibrary.h"

#include "platform/loader/SharedLibrary.h"

#include <optional>

namespace ferrow::platform {
namespace {

std::optional<HeifLibrary> load(SharedLibrary& library) {
    HeifLibrary api;
    // The && chain stops at the first name that cannot be resolved. The partly filled struct is
    // then discarded, so callers never see a table with null entries.
    const bool complete =
        library.resolve("heif_context_alloc", api.contextAlloc) &&
        library.resolve("heif_context_free", api.contextFree) &&
        library.resolve("heif_context_read_from_reader", api.contextReadFromReader) &&
        library.resolve("heif_context_get_primary_image_handle",
                        api.contextGetPrimaryImageHandle) &&
        library.resolve("heif_image_handle_release", api.handleRelease) &&
        library.resolve("heif_image_handle_get_width", api.handleGetWidth) &&
        library.resolve("heif_image_handle_get_height", api.handleGetHeight) &&
        library.resolve("heif_image_handle_get_list_of_metadata_block_IDs",
                        api.handleGetMetadataIds) &&
        library.resolve("heif_image_handle_get_metadata_size", api.handleGetMetadataSize) &&
        library.resolve("heif_image_handle_get_metadata", api.handleGetMetadata) &&
        library.resolve("heif_image_handle_get_number_of_thumbnails",
                        api.handleGetThumbnailCount) &&
        library.resolve("heif_image_handle_get_list_of_thumbnail_IDs", api.handleGetThumbnailIds) &&
        library.resolve("heif_image_handle_get_thumbnail", api.handleGetThumbnail) &&
        library.resolve("heif_decode_image", api.decodeImage) &&
        library.resolve("heif_image_release", api.imageRelease) &&
        library.resolve("heif_image_get_width", api.imageGetWidth) &&
        library.resolve("heif_image_get_height", api.imageGetHeight) &&
        library.resolve("heif_image_get_plane_readonly", api.imageGetPlaneReadonly);
    if (!complete) {
        return std::nullopt;
    }
    return api;
}

} // namespace

const HeifLibrary* HeifLibrary::get() {
    // Loaded once, by whichever thread reads the first HEIF file; never unloaded.
    static SharedLibrary library("libheif.so.1");
    // library is constructed before api and destroyed after it. C++ initialises function-local
    // statics once even when several threads arrive together.
    static const std::optional<HeifLibrary> api = load(library);
    // A failed load is remembered: later calls return null without trying again.
    return api ? &*api : nullptr;
}

} // namespace ferrow::platform
