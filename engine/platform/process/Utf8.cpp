/*
 * Copies bytes through one sequence at a time, checking each lead byte's expected length and the
 * allowed range of its first continuation byte, and writes U+FFFD for each ill-formed part.
 */
#include "platform/process/Utf8.h"

namespace ferrow::platform {

std::string replacingInvalidUtf8(std::string_view bytes) {
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string result;
    result.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            result += static_cast<char>(lead);
            ++i;
            continue;
        }
        // Number of continuation bytes and the allowed range of the first one (this rules out
        // overlong forms, surrogates and code points above U+10FFFF).
        int needed = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            needed = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            needed = 2;
            // E0 needs a second byte of A0 or more to rule out overlong forms; ED stops at 9F to
            // rule out surrogates.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            needed = 3;
            // F0 needs 90 or more (overlong); F4 stops at 8F, the limit of U+10FFFF.
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            // Lone continuation bytes, C0, C1 and F5 to FF each become one replacement.
            result += replacement;
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        int found = 0;
        while (found < needed && end < bytes.size()) {
            const auto next = static_cast<unsigned char>(bytes[end]);
            if (next < low || next > high) {
                break;
            }
            ++end;
            ++found;
            // Only the first continuation byte has a narrowed range; the rest take the full 80 to
            // BF.
            low = 0x80;
            high = 0xBF;
        }
        if (found == needed) {
            result.append(bytes.substr(i, end - i));
        } else {
            result += replacement;
        }
        i = end;
    }
    return result;
}

} // namespace ferrow::platform
