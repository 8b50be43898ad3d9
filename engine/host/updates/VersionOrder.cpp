#include "host/updates/VersionOrder.h"

#include "core/NumericCompare.h"

#include <array>
#include <optional>
#include <string>

namespace ferrow {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isSeparator(char c) {
    return c == '-' || c == '.' || c == '_' || c == '~' || c == '+';
}

std::string_view withoutSeparators(std::string_view text) {
    while (!text.empty() && isSeparator(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

// The version without the "v" that tags often put before the number ("v2.1" is "2.1").
std::string_view withoutTagLetter(std::string_view version) {
    if (version.size() > 1 && (version[0] == 'v' || version[0] == 'V') && isDigit(version[1])) {
        version.remove_prefix(1);
    }
    return version;
}

// The release a version leads to: its leading digits and dots, without trailing dots.
std::string_view releasePart(std::string_view version) {
    std::size_t end = 0;
    while (end < version.size() && (isDigit(version[end]) || version[end] == '.')) {
        ++end;
    }
    while (end > 0 && version[end - 1] == '.') {
        --end;
    }
    return version.substr(0, end);
}

struct PreRelease {
    int stage = 0;              // rank of the stage word
    std::string_view remainder; // what follows the word and its separators ("3" of "b3" and of
                                // "beta.3")
};

// The pre-release named right after the release part ("b3", "-rc1", ".beta.2"), or nothing when
// what follows is no pre-release word (a build suffix such as "-1" or "build5").
std::optional<PreRelease> preRelease(std::string_view rest) {
    rest = withoutSeparators(rest);
    std::size_t length = 0;
    while (length < rest.size() && isLetter(rest[length])) {
        ++length;
    }
    std::string word;
    for (std::size_t i = 0; i < length; ++i) {
        word += lower(rest[i]);
    }
    struct Stage {
        std::string_view word;
        int rank;
    };
    static constexpr std::array<Stage, 8> stages{{{"dev", 0},
                                                  {"a", 1},
                                                  {"alpha", 1},
                                                  {"b", 2},
                                                  {"beta", 2},
                                                  {"pre", 3},
                                                  {"preview", 3},
                                                  {"rc", 4}}};
    const std::string_view remainder = rest.substr(length);
    // A lone letter is a stage only before its number ("1.0b3"); "1.1.1a" is a later patch.
    if (word.size() == 1 && (remainder.empty() || !isDigit(remainder.front()))) {
        return std::nullopt;
    }
    for (const Stage& stage : stages) {
        if (word == stage.word) {
            return PreRelease{stage.rank, withoutSeparators(remainder)};
        }
    }
    return std::nullopt;
}

} // namespace

int compareVersions(std::string_view left, std::string_view right) {
    left = withoutTagLetter(left);
    right = withoutTagLetter(right);
    const std::string_view leftRelease = releasePart(left);
    const std::string_view rightRelease = releasePart(right);
    if (leftRelease.empty() || rightRelease.empty()) {
        return compareNumeric(left, right);
    }
    if (const int order = compareNumeric(leftRelease, rightRelease); order != 0) {
        return order;
    }
    const auto leftPre = preRelease(left.substr(leftRelease.size()));
    const auto rightPre = preRelease(right.substr(rightRelease.size()));
    if (!leftPre && !rightPre) {
        return compareNumeric(left, right);
    }
    if (!leftPre || !rightPre) {
        return leftPre ? -1 : 1; // the pre-release comes first
    }
    if (leftPre->stage != rightPre->stage) {
        return leftPre->stage < rightPre->stage ? -1 : 1;
    }
    return compareNumeric(leftPre->remainder, rightPre->remainder);
}

} // namespace ferrow
