// The consent file of the photo library ("photo-access.json" in the application data folder),
// whose recorded answer decides whether the library is read. Any text reads as one of the
// recorded answers or as never asked; never as a restriction, which only the folder can tell.
#include "platform/photolib/PhotoAuthorization.h"
#include "support/FuzzInput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Status = ferrow::platform::PhotoAuthorizationStatus;
    switch (ferrow::platform::PhotoAuthorization::recordedStatus(fuzz::text(data, size))) {
    case Status::notDetermined:
    case Status::denied:
    case Status::authorized:
    case Status::limited:
        return 0;
    case Status::restricted:
        break;
    }
    std::abort();
}
