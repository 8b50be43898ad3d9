#pragma once

#include <string_view>

// The hook through which the engine's code without Qt (host, the administrator helper) logs: each
// area writes to its category of platform/log/LogCategories.h, so that QT_LOGGING_RULES turns it
// on and off like the rest.
namespace ferrow::platform::log {

enum class Area { walker, trash, helper, bus };

// Whether debug messages of the area are shown: ask before building a costly message.
bool debugOn(Area area);
// A detail worth reading when a user reports a problem; shown when turned on.
void debug(Area area, std::string_view message);
// Something went wrong that the user may want to know; shown by default.
void warning(Area area, std::string_view message);

} // namespace ferrow::platform::log
