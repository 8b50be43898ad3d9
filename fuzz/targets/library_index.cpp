// The photo library's own index of favourite and hidden assets, a JSON file in its root folder.
#include "platform/photolib/LibraryIndex.h"
#include "support/FuzzInput.h"
#include "support/ScratchTree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& tree = fuzz::ScratchTree::shared();
    tree.put(std::string("library/") + ferrow::platform::LibraryIndex::fileName,
             fuzz::text(data, size));
    ferrow::platform::LibraryIndex::read(tree.path("library"));
    return 0;
}
