/*
 * Path helpers that take the home folder from the current Environment, so a replaced environment
 * changes their results.
 */
#include "platform/HomePaths.h"

#include "platform/Environment.h"

#include <climits>
#include <vector>

#include <unistd.h>

namespace ferrow::paths {

std::string home() {
    return platform::Environment::current()->home;
}

std::string expanding(std::string_view text) {
    if (text.starts_with("~/")) {
        return appending(home(), text.substr(2));
    }
    if (!text.empty() && text.front() == '/') {
        return std::string(text);
    }
    // When getcwd fails, for example on a folder path longer than the buffer, the relative text is
    // resolved against "/".
    std::vector<char> buffer(PATH_MAX);
    const char* cwd = ::getcwd(buffer.data(), buffer.size());
    return appending(cwd ? std::string(cwd) : std::string("/"), text);
}

std::string abbreviatedPath(std::string_view path) {
    return abbreviatedPath(path, home());
}

} // namespace ferrow::paths
