#pragma once

#include "host/apps/AppLocator.h"

#include <map>
#include <optional>
#include <stop_token>
#include <string>

namespace ferrow {

// Application names by bundle identifier for one scan. The application folders are indexed once,
// on the first lookup that needs them, and every answer, a miss included, holds for the index's
// life: an application installed meanwhile is found by the next scan's index. Used by one thread
// at a time.
class AppNameIndex {
public:
    explicit AppNameIndex(std::stop_token stop = {});

    // The name of the installed application with this identifier: its bundle's display name or
    // name (else the bundle's file name), or its desktop entry's Name (else the entry's file
    // name). Nothing for an identifier without "." (never looked up) or one no installed
    // application carries.
    std::optional<std::string> name(const std::string& bundleID);

private:
    AppLocator locator_;
    std::map<std::string, std::optional<std::string>> answers_;
};

} // namespace ferrow
