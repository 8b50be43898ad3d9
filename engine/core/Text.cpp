/*
 * Trimming, splitting and percent coding on byte text. Every returned string_view points into the
 * argument, so it stays valid only while that text lives.
 */
#include "core/Text.h"

#include <algorithm>

namespace ferrow {

std::string_view trimmed(std::string_view text, std::string_view blanks) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        // Empty or all blanks gives an empty view.
        return {};
    }
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        // With no further '\n' find gives npos, clamped to the end: "a\n\nb\n" gives "a", "", "b".
        const auto end = std::min(text.find('\n'), text.size());
        out.push_back(text.substr(0, end));
        // Clamped so a last line without '\n' never removes more than is left.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return out;
}

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    while (!line.empty()) {
        const auto begin = line.find_first_not_of(" \t");
        // Only blanks remain, which make no word.
        if (begin == std::string_view::npos) {
            break;
        }
        line.remove_prefix(begin);
        const auto end = std::min(line.find_first_of(" \t"), line.size());
        out.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    return out;
}

std::vector<std::string_view> nonEmptyPieces(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // "<=" lets the piece after the last separator be seen; once start passes the end, the loop
    // stops. "a,,b," with ',' gives "a" and "b".
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start) {
            pieces.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return pieces;
}

std::string percentEncoded(std::string_view path) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(path.size());
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        // Letters, digits, "-._~" pass unchanged, and so does "/" to keep a path's separators.
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                           byte == '_' || byte == '~' || byte == '/';
        if (plain) {
            encoded += c;
        } else {
            encoded += '%';
            // High half of the byte then low half: a space (0x20) becomes "%20".
            encoded += digits[byte >> 4];
            encoded += digits[byte & 0x0F];
        }
    }
    return encoded;
}

std::string percentDecoded(std::string_view text) {
    const auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    };
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Both digits must exist and be hexadecimal; "%4" at the end and "%zz" are copied as
        // written.
        if (text[at] == '%' && at + 2 < text.size() && hex(text[at + 1]) >= 0 &&
            hex(text[at + 2]) >= 0) {
            // The decoded byte can be anything, "/" or a NUL byte included.
            decoded += static_cast<char>(hex(text[at + 1]) * 16 + hex(text[at + 2]));
            // Skips the two digits; the loop's step passes the last one.
            at += 2;
        } else {
            decoded += text[at];
        }
    }
    return decoded;
}

} // namespace ferrow
