/*
 * Euclidean distance between two feature prints, summed in double and narrowed to float only at
 * the end.
 */
#include "core/photos/FeaturePrint.h"

#include <cmath>
#include <cstddef>

namespace ferrow {

std::optional<float> FeaturePrint::distance(const FeaturePrint& other) const {
    if (values.empty() || values.size() != other.values.size()) {
        return std::nullopt;
    }
    double squares = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Each component is widened before subtracting, so the sum of squares keeps double
        // precision.
        const double difference = double(values[i]) - double(other.values[i]);
        squares += difference * difference;
    }
    return static_cast<float>(std::sqrt(squares));
}

} // namespace ferrow
