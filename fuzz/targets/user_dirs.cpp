// The XDG user-dirs file of the configuration folder, read into the locations the removal gate
// protects. Whatever the file says, the home folder and the root stay protected.
#include "host/safety/ProtectedLocations.h"
#include "support/FuzzInput.h"
#include "support/ScratchTree.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& tree = fuzz::ScratchTree::shared();
    tree.put("home/.config/user-dirs.dirs", fuzz::text(data, size));
    const auto environment = ferrow::platform::Environment::current();
    const ferrow::ProtectedLocations locations(*environment);
    for (const std::string& path : {std::string("/"), environment->home}) {
        if (!locations.refuses(path)) {
            std::fprintf(stderr, "%s is no longer protected\n", path.c_str());
            std::abort();
        }
    }
    for (const std::string& path : locations.exact()) {
        locations.refuses(path);
    }
    return 0;
}
