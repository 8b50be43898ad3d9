#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ferrow {

// How risky removing an item is. The declaration order is the sort order: safe < review < careful.
enum class Safety { safe, review, careful };

inline constexpr std::array<Safety, 3> allSafetyCases{Safety::safe, Safety::review,
                                                      Safety::careful};

// "safe", "review", "careful": the stored form.
std::string_view rawValue(Safety safety);
// "Safe", "Review", "Careful": the displayed form.
std::string_view title(Safety safety);
// The case of an exact raw value; nothing for any other text (letter case included).
std::optional<Safety> safetyFromRawValue(std::string_view raw);

// Raised when a stored value is not one of the known raw values.
class DecodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes a stored raw value; throws DecodingError for anything else.
Safety decodeSafety(std::string_view raw);

} // namespace ferrow
