// The capture date in the EXIF data of a photo: JPEG streams, TIFF headers and "Exif" blocks.
#include "platform/photolib/ExifDate.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ferrow::platform::exifCaptureDate(data, size);
    return 0;
}
