#pragma once

#include <string>
#include <string_view>

namespace ferrow::platform {

// Access to the photo library. No system prompt guards the folder-backed library, so the
// application's own consent stands in for it: the user's grant is recorded in a small file beside
// the removal history, in the application's data folder.
enum class PhotoAuthorizationStatus : int {
    notDetermined = 0, // never asked: nothing is recorded
    restricted = 1,    // the library's folder exists but this user may not read it; asking
                       // cannot change that
    denied = 2,        // the recorded answer is no
    authorized = 3,    // the whole library
    limited = 4,       // a limited grant is recorded (the library then shows what it has)
};

struct PhotoAuthorization {
    // The consent file: "photo-access.json" in the application data folder, holding
    // {"access": "authorized"} (or "limited", "denied").
    static std::string grantFile();

    // The current status; asks nothing and never fails. A missing, unreadable or undecodable
    // consent file counts as never asked.
    static PhotoAuthorizationStatus status();

    // The answer a consent file's text records; anything but a JSON object whose "access" is one
    // of the three answers counts as never asked.
    static PhotoAuthorizationStatus recordedStatus(std::string_view grant);

    // Asks for access: the caller has the user's consent in hand, so a library that was never
    // asked about records the grant ("authorized"). A recorded answer stands (a denial is not
    // overturned by asking again), and a restricted library stays restricted. Returns the
    // resulting status; when the grant cannot be written, nothing changes.
    static PhotoAuthorizationStatus requestAccess();
};

} // namespace ferrow::platform
