#pragma once

#include "core/FailureKind.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the engine and the administrator helper say to each other for a removal as the superuser
// (the helper's "remove" verb, AdminHelperCall.h).
// The engine writes the absolute paths to remove to the helper's standard input, each ended by a
// NUL byte. The helper answers on standard output with one line per path, in the order given:
//
//     ok TAB path LF                          the item is gone
//     failed TAB path TAB kind TAB reason LF  the item, or some of what it holds, is still there
//
// The kind is the raw value of a FailureKind ("permission", "busy", ...); a failed line without
// one is read as of the kind `other`. Paths and reasons are escaped (backslash, tab, line feed and
// the other control bytes as "\\",
// "\t", "\n" and "\xHH"), so that no name can end a line early or forge another one.
namespace ferrow::platform::adminremoval {

// The most the helper reads of its standard input, in bytes: a few hundred thousand paths. A
// longer input is refused whole.
inline constexpr std::size_t maximumInputBytes = 8 * 1024 * 1024;

// One path's answer.
struct Result {
    std::string path;
    std::optional<std::string> failure;    // the reason; nothing when the item is gone
    FailureKind kind = FailureKind::other; // why, when it failed
    bool operator==(const Result&) const = default;
};

// The helper's standard input for these paths.
std::string input(const std::vector<std::string>& paths);

// The paths of a helper's input. Nothing when the input does not end with a NUL byte, so that a
// path cut short is never taken for a whole one; an empty input holds no paths.
std::optional<std::vector<std::string>> paths(std::string_view input);

// The line answering for one path, line feed included.
std::string line(const Result& result);

// The answers in a helper's output, in order. A line that is not one of the two forms (or not
// ended by a line feed, or naming an unknown kind) is left out.
std::vector<Result> results(std::string_view output);

// The text with backslash, tab, line feed and the other control bytes escaped; and back. A text
// with an escape that `escaped` never writes gives nothing.
std::string escaped(std::string_view text);
std::optional<std::string> unescaped(std::string_view text);

} // namespace ferrow::platform::adminremoval
