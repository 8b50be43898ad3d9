#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace ferrow {

// A total of bytes found by several searches, each file counted once: a path added again adds
// nothing, nor does a path inside a folder already counted; a folder added after paths inside it
// adds only what it holds beyond them (a folder's size covers its contents). Paths are absolute
// and written without a trailing "/" (as the searches give them).
class DistinctTotal {
public:
    // Counts the item and gives the bytes it added to the total (0 when counted already). Sizes
    // below 0 count as 0.
    std::int64_t add(std::string_view path, std::int64_t size);

    std::int64_t total() const { return total_; }

private:
    // The outermost paths counted, each with the bytes it stands for.
    std::map<std::string, std::int64_t, std::less<>> counted_;
    std::int64_t total_ = 0;
};

} // namespace ferrow
