#include "platform/fs/RealPath.h"

#include <cstdlib>
#include <memory>

namespace ferrow::platform {

// Given a null buffer, realpath allocates the result; the unique_ptr frees it once it is copied
// into the returned string.
std::optional<std::string> realPath(const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                               &std::free);
    if (!resolved) {
        return std::nullopt;
    }
    return std::string(resolved.get());
}

} // namespace ferrow::platform
