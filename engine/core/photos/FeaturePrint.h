#pragma once

#include <optional>
#include <vector>

namespace ferrow {

// An image feature print: a vector whose Euclidean distance to another print says how alike two
// images look (0 = the same; the analyser keeps its prints within the unit ball, so distances lie
// between 0 and 2).
struct FeaturePrint {
    std::vector<float> values;

    // The Euclidean distance to another print; nothing when the two are empty or of different
    // lengths (they do not come from the same analysis). A NaN component gives NaN.
    std::optional<float> distance(const FeaturePrint& other) const;

    bool operator==(const FeaturePrint&) const = default;
};

} // namespace ferrow
