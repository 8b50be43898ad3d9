/*
 * Builds and reads both sides of the superuser removal exchange. `input` joins paths with NUL
 * terminators and `paths` splits them back. `line` writes one answer per path, and `results` reads
 * the lines back through `parsed` and `fields`. Paths and reasons go through `escaped` when
 * written and `unescaped` when read, so a tab or line feed in a name can never split a field or a
 * line. Malformed data never throws: it gives nothing, or the line is dropped.
 */
#include "platform/admin/AdminRemovalProtocol.h"

namespace ferrow::platform::adminremoval {
namespace {

constexpr std::string_view okWord = "ok";
constexpr std::string_view failedWord = "failed";
// Only lowercase digits are listed, so `hexValue` gives nothing for 'A'–'F' and `unescaped`
// refuses "\x1F" while it takes "\x1f", the form `escaped` writes.
constexpr std::string_view hexDigits = "0123456789abcdef";

// Bytes 0x80 and above are not control bytes, so UTF-8 and other high bytes pass through `escaped`
// untouched.
bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

std::optional<int> hexValue(char c) {
    const std::size_t found = hexDigits.find(c);
    return found == std::string_view::npos ? std::nullopt
                                           : std::optional<int>(static_cast<int>(found));
}

// The tab-separated fields of one line, line feed not included.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        // With no tab left, the length is npos and the rest of the line is taken. For example,
        // "ok\t/a" gives ["ok", "/a"], "a\t" gives ["a", ""] and an empty line gives [""].
        out.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) {
            return out;
        }
        start = tab + 1;
    }
}

std::optional<Result> parsed(std::string_view line) {
    const std::vector<std::string_view> parts = fields(line);
    // An ok line needs exactly two fields; one with a third field matches neither form and is
    // dropped.
    if (parts.size() == 2 && parts[0] == okWord) {
        if (auto path = unescaped(parts[1])) {
            return Result{std::move(*path), std::nullopt, FailureKind::other};
        }
    } else if ((parts.size() == 3 || parts.size() == 4) && parts[0] == failedWord) {
        // A failure named without a kind is of the kind `other`.
        const bool kindGiven = parts.size() == 4;
        auto path = unescaped(parts[1]);
        // An unknown kind gives nothing here, and the whole line is then dropped.
        // "failed\t/a\tbusy\tin use" has four fields, so the reason is at index 3; "failed\t/a\tin
        // use" has three, so the reason is at index 2 and the kind is `other`.
        const auto kind =
            kindGiven ? failureKindFromRawValue(parts[2]) : std::optional(FailureKind::other);
        auto reason = unescaped(parts[kindGiven ? 3 : 2]);
        if (path && kind && reason) {
            return Result{std::move(*path), std::move(*reason), *kind};
        }
    }
    return std::nullopt;
}

} // namespace

std::string input(const std::vector<std::string>& paths) {
    std::string out;
    for (const std::string& path : paths) {
        out += path;
        out += '\0';
    }
    return out;
}

std::optional<std::vector<std::string>> paths(std::string_view input) {
    // Because a non-empty input must end with NUL, `find` below never returns npos inside the
    // loop. Empty paths survive the round trip: "a\0\0" gives ["a", ""].
    if (!input.empty() && input.back() != '\0') {
        return std::nullopt;
    }
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < input.size()) {
        const std::size_t end = input.find('\0', start);
        out.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::string line(const Result& result) {
    // Whether `failure` is set, not `kind`, picks the form; the kind is only written on a failed
    // line.
    std::string out(result.failure ? failedWord : okWord);
    out += '\t';
    out += escaped(result.path);
    if (result.failure) {
        out += '\t';
        out += rawValue(result.kind);
        out += '\t';
        out += escaped(*result.failure);
    }
    out += '\n';
    return out;
}

std::vector<Result> results(std::string_view output) {
    std::vector<Result> out;
    std::size_t start = 0;
    while (start < output.size()) {
        const std::size_t end = output.find('\n', start);
        if (end == std::string_view::npos) {
            // A last line without a line feed is dropped, and so are malformed lines, so the
            // result can hold fewer answers than paths were sent.
            break; // cut short
        }
        if (auto result = parsed(output.substr(start, end - start))) {
            out.push_back(std::move(*result));
        }
        start = end + 1;
    }
    return out;
}

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (isControl(byte)) {
            // Control bytes without a short form become two lowercase hex digits: 0x1b gives
            // "\x1b" and 0x7f gives "\x7f". Tab and line feed never take this form.
            out += "\\x";
            out += hexDigits[byte >> 4];
            out += hexDigits[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A raw control byte is refused because `escaped` never leaves one in its output.
        if (isControl(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // A lone backslash at the end is refused.
        if (++i == text.size()) {
            return std::nullopt;
        }
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'x': {
            // Both digits are bounds-checked before they are read, so a "\x4" cut off at the end
            // of the text gives nothing rather than reading past it.
            const auto high = i + 1 < text.size() ? hexValue(text[i + 1]) : std::nullopt;
            const auto low = i + 2 < text.size() ? hexValue(text[i + 2]) : std::nullopt;
            if (!high || !low) {
                return std::nullopt;
            }
            const int byte = *high * 16 + *low;
            // Only the bytes that `escaped` writes as "\xHH" are taken. "\x41" and "\x09" are
            // refused because those bytes have another form, which keeps `unescaped` the exact
            // inverse of `escaped`.
            if (!isControl(static_cast<unsigned char>(byte)) || byte == '\t' || byte == '\n') {
                return std::nullopt;
            }
            out += static_cast<char>(byte);
            // Skips the two digits; the loop's own increment then moves past the second one.
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return out;
}

} // namespace ferrow::platform::adminremoval
