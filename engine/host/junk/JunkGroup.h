#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace ferrow {

// The section a junk rule is listed under. The declaration order is the order of the sections on
// the Cleanup screen; the raw value of each case is its name.
enum class JunkGroup { developer, ai, caches, logs, iPhone, mail, downloads, trash, system };

inline constexpr std::array<JunkGroup, 9> allJunkGroups{
    JunkGroup::developer, JunkGroup::ai,     JunkGroup::caches,
    JunkGroup::logs,      JunkGroup::iPhone, JunkGroup::mail,
    JunkGroup::downloads, JunkGroup::trash,  JunkGroup::system};

// The case name ("developer", "iPhone", ...); also the group's identifier.
std::string_view rawValue(JunkGroup group);
inline std::string_view id(JunkGroup group) {
    return rawValue(group);
}
// The heading shown on screen ("Developer", "AI tools", ...).
std::string_view title(JunkGroup group);
// The name of the group's icon in the icon catalogue ("hammer", "sparkles", ...).
std::string_view symbol(JunkGroup group);
// The case of an exact raw value; nothing for any other text (letter case included).
std::optional<JunkGroup> junkGroupFromRawValue(std::string_view raw);

} // namespace ferrow
