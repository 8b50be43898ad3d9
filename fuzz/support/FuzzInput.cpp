/*
 * Splits the fuzzer input into views at each separator line, without copying.
 */
#include "support/FuzzInput.h"

namespace fuzz {

std::vector<std::string_view> parts(std::string_view input, std::size_t maxParts) {
    std::vector<std::string_view> out;
    // The loop stops one short so that the final push keeps the rest. With maxParts 0 or 1, the
    // whole input is one part.
    while (out.size() + 1 < maxParts) {
        const auto at = input.find(partSeparator);
        if (at == std::string_view::npos) {
            break;
        }
        out.push_back(input.substr(0, at));
        input.remove_prefix(at + partSeparator.size());
    }
    out.push_back(input);
    return out;
}

} // namespace fuzz
