// The box structure of MP4 and QuickTime movies, read from a file as the photo library does.
#include "platform/photolib/MovieHeader.h"
#include "support/FuzzInput.h"
#include "support/ScratchTree.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& tree = fuzz::ScratchTree::shared();
    tree.put("movie.mov", fuzz::text(data, size));
    const auto file = ferrow::platform::RegularFile::open(tree.path("movie.mov"));
    if (!file) {
        std::abort();
    }
    ferrow::platform::readMovieHeader(*file);
    return 0;
}
