#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ferrow {

// One application installed for the user: a bundle found in the application folders, or on a
// Linux desktop an AppImage, a Flatpak application or a packaged desktop application.
struct InstalledApp {
    // Where the application came from, which decides how it is uninstalled.
    enum class Origin {
        bundle,        // an application bundle: `url` is the bundle
        appImage,      // `url` is the AppImage file
        flatpakUser,   // `url` is the application's folder in the user's Flatpak installation
        flatpakSystem, // the same in the system's installation
        package,       // `url` is the desktop entry; `package` names the package that owns it
    };

    std::string url;       // the bundle as found in the folder listing (links not resolved)
    std::string name;      // display name
    std::string bundleID;  // never empty
    std::string version;   // short version, else build version, else ""
    std::int64_t size = 0; // allocated bytes of the whole bundle; 0 when not measured
    std::optional<std::chrono::system_clock::time_point> lastUsed;
    bool isAppStore = false;            // holds the store receipt "Contents/_MASReceipt/receipt"
    bool isApple = false;               // identifier begins with "com.apple."
    std::optional<std::string> feedURL; // "SUFeedURL" of the Info.plist when it parses as a URL
    Origin origin = Origin::bundle;
    std::string package;    // the owning package of a packaged application; "" otherwise
    std::string executable; // the command the application runs as, when known ("" otherwise)
    // Why it may not be uninstalled here (the desktop's own essential packages, this
    // application); empty when nothing protects it.
    std::string protectedBecause;

    const std::string& id() const { return url; }
    // Nothing protects it, and the other platform's own applications only when they came from
    // its store.
    bool isRemovable() const { return protectedBecause.empty() && (!isApple || isAppStore); }
    // Its removal runs as the administrator, behind the password prompt: an application of the
    // system's Flatpak installation, or a package.
    bool isRemovedByAdministrator() const {
        return origin == Origin::flatpakSystem || origin == Origin::package;
    }

    bool operator==(const InstalledApp&) const = default;
};

} // namespace ferrow

template <> struct std::hash<ferrow::InstalledApp> {
    std::size_t operator()(const ferrow::InstalledApp& app) const noexcept;
};
