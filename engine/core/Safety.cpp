/*
 * Converts Safety to its stored and displayed texts and back. Decoding tries each case of
 * allSafetyCases against rawValue, so the stored texts are listed once.
 */
#include "core/Safety.h"

namespace ferrow {

std::string_view rawValue(Safety safety) {
    switch (safety) {
    case Safety::safe:
        return "safe";
    case Safety::review:
        return "review";
    case Safety::careful:
        return "careful";
    }
    // Reached only for a value outside the three enumerators.
    return "safe";
}

std::string_view title(Safety safety) {
    switch (safety) {
    case Safety::safe:
        return "Safe";
    case Safety::review:
        return "Review";
    case Safety::careful:
        return "Careful";
    }
    return "Safe";
}

std::optional<Safety> safetyFromRawValue(std::string_view raw) {
    for (const Safety safety : allSafetyCases) {
        if (rawValue(safety) == raw) {
            return safety;
        }
    }
    return std::nullopt;
}

Safety decodeSafety(std::string_view raw) {
    if (const auto safety = safetyFromRawValue(raw)) {
        return *safety;
    }
    // The message quotes the rejected text.
    throw DecodingError("Cannot initialize Safety from invalid String value " + std::string(raw));
}

} // namespace ferrow
