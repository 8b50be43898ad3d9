// EXIF date texts. Parts: the date and time ("YYYY:MM:DD HH:MM:SS"), the sub-seconds, the offset.
#include "platform/photolib/ExifDate.h"
#include "support/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto fields = fuzz::parts(fuzz::text(data, size), 3);
    ferrow::platform::exifDate(fields[0], fields.size() > 1 ? fields[1] : "",
                               fields.size() > 2 ? fields[2] : "");
    return 0;
}
