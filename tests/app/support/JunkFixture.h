#pragma once

#include "app/support/FixtureHome.h"
#include "support/TempDir.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace brimvale::testsupport {

// An application cache untouched for two days: a safe find of the junk scan. Its folder's path.
inline std::string oldCache(const FixtureHome& home, const std::string& name, std::int64_t size,
                            const std::string& file = "data.bin") {
    using namespace std::chrono_literals;
    const std::string folder = home.path("Library/Caches/" + name);
    home.file("Library/Caches/" + name + "/" + file, size);
    const auto twoDaysAgo = std::chrono::system_clock::now() - 48h;
    ferrow::testsupport::setTimes(folder + "/" + file, twoDaysAgo);
    ferrow::testsupport::setTimes(folder, twoDaysAgo);
    return folder;
}

} // namespace brimvale::testsupport
