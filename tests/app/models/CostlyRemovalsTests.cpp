// Which moves from the folder map ask first: folders of the home folder, and more than a
// gigabyte counted in thousands.
#include "models/CostlyRemovals.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace brimvale {
namespace {

// One moved item as the table writes it; nodes() turns each into a ferrow::SpaceNode.
struct Node {
    std::string path;
    bool isDirectory;
    std::int64_t size;
};

// Builds one new shared SpaceNode per entry, in list order. The size is set after construction
// because the constructor takes only the path and the directory flag. An empty list gives an empty
// vector, which the "nothing" case relies on.
std::vector<std::shared_ptr<ferrow::SpaceNode>> nodes(const std::vector<Node>& list) {
    std::vector<std::shared_ptr<ferrow::SpaceNode>> made;
    for (const auto& node : list) {
        auto space = std::make_shared<ferrow::SpaceNode>(node.path, node.isDirectory);
        space->size = node.size;
        made.push_back(std::move(space));
    }
    return made;
}

// Home rules in the table: a folder directly in the home folder asks, and so does the home folder
// itself or a folder above it. A folder two levels down does not ask, nor does /home/alice/src,
// which only shares the text prefix "/home/al". Sizes are summed over all moved items and must
// exceed 1,000,000,000. For example, 600,000,000 + 400,000,001 = 1,000,000,001 asks, while a total
// of exactly 1,000,000,000 does not.
TEST(CostlyRemovals, FoldersOfTheHomeFolderAndMoreThanAGigabyteAskFirst) {
    // max is 2^63-1, so max/2 + 1 = 2^62, and two of these add up to 2^63, one past the int64
    // range. The expected answer for that pair is true.
    constexpr std::int64_t huge = std::numeric_limits<std::int64_t>::max() / 2 + 1;
    const struct {
        const char* name;
        std::string home;
        std::vector<Node> moved;
        bool asks;
    } cases[] = {
        {"nothing", "/home/al", {}, false},
        {"a small folder of the home folder", "/home/al", {{"/home/al/src", true, 4096}}, true},
        {"one among small files",
         "/home/al",
         {{"/home/al/Footage/a.mov", false, 10}, {"/home/al/go", true, 10}},
         true},
        {"a small file of the home folder", "/home/al", {{"/home/al/notes.txt", false, 10}}, false},
        {"a folder deeper down", "/home/al", {{"/home/al/src/lib", true, 4096}}, false},
        {"a folder of a neighbour whose name starts alike",
         "/home/al",
         {{"/home/alice/src", true, 4096}},
         false},
        {"the home folder itself", "/home/al", {{"/home/al", true, 4096}}, true},
        {"a folder holding the home folder", "/home/al", {{"/home", true, 4096}}, true},
        {"a folder elsewhere", "/home/al", {{"/mnt/data/src", true, 4096}}, false},
        {"the home written with a trailing slash", "/home/al/", {{"/home/al/src", true, 1}}, true},
        {"exactly a gigabyte", "/home/al", {{"/home/al/vm/disk.img", false, 1'000'000'000}}, false},
        {"a byte more than a gigabyte",
         "/home/al",
         {{"/home/al/vm/disk.img", false, 1'000'000'001}},
         true},
        {"a gigabyte in two",
         "/home/al",
         {{"/mnt/a.iso", false, 600'000'000}, {"/mnt/b.iso", false, 400'000'000}},
         false},
        {"more than a gigabyte in two",
         "/home/al",
         {{"/mnt/a.iso", false, 600'000'000}, {"/mnt/b.iso", false, 400'000'001}},
         true},
        {"sizes whose sum leaves 64 bits",
         "/home/al",
         {{"/mnt/a.iso", false, huge}, {"/mnt/b.iso", false, huge}},
         true},
        {"no home folder known: only the size counts", "", {{"/src", true, 4096}}, false},
    };
    // Every case runs, even after a failure, and the case name is streamed into the failure
    // message to say which row broke.
    for (const auto& c : cases) {
        EXPECT_EQ(costlyremovals::asksFirst(nodes(c.moved), c.home), c.asks) << c.name;
    }
}

} // namespace
} // namespace brimvale
