// Which sets of identical files a removal leaves without a copy, for the duplicate finder's sets
// and the photo library's.
#include "models/LastCopies.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace brimvale {
namespace {

// Builds a set whose files carry only their url, one per path and in path order; the tests need
// nothing else of a file.
ferrow::DuplicateSet duplicates(const std::vector<std::string>& paths) {
    ferrow::DuplicateSet set;
    for (const auto& path : paths) {
        ferrow::ClutterFile file;
        file.url = path;
        set.files.push_back(file);
    }
    return set;
}

// Gives one item per id and makes the first id the best one, so ids must not be empty: front() on
// an empty vector is undefined.
ferrow::PhotoGroup photos(ferrow::PhotoGroup::Kind kind, const std::vector<std::string>& ids) {
    ferrow::PhotoGroup group;
    group.kind = kind;
    for (const auto& id : ids) {
        ferrow::PhotoItem item;
        item.id = id;
        group.items.push_back(item);
    }
    group.bestID = ids.front();
    return group;
}

TEST(LastCopies, DuplicateSetsAllOfWhoseFilesGo) {
    // The third set has no files, and no case lists index 2, so a set with nothing in it never
    // counts as emptied, even when nothing is removed.
    const std::vector<ferrow::DuplicateSet> sets{
        duplicates({"/h/Documents/report.bin", "/h/Desktop/report.bin", "/h/Downloads/report.bin"}),
        duplicates({"/h/Music/take.wav", "/h/Backup/take.wav"}),
        ferrow::DuplicateSet{},
    };
    // Each case gives the paths removed and the indices of the sets left with no file. The indices
    // follow set order, not removal order. A folder takes every file beneath it, so "/h" takes all
    // five. A path counts only where it ends at a separator: "/h/Back" takes nothing from
    // "/h/Backup".
    const struct {
        const char* name;
        std::set<std::string> removing;
        std::vector<std::size_t> emptied;
    } cases[] = {
        {"nothing", {}, {}},
        {"the extra copies only", {"/h/Desktop/report.bin", "/h/Downloads/report.bin"}, {}},
        {"the kept copy only", {"/h/Documents/report.bin"}, {}},
        {"every copy of one set",
         {"/h/Documents/report.bin", "/h/Desktop/report.bin", "/h/Downloads/report.bin"},
         {0}},
        {"every copy of both, in set order",
         {"/h/Backup/take.wav", "/h/Music/take.wav", "/h/Documents/report.bin",
          "/h/Desktop/report.bin", "/h/Downloads/report.bin"},
         {0, 1}},
        {"every copy of the second beside a file of no set",
         {"/h/Music/take.wav", "/h/Backup/take.wav", "/h/Movies/trip.mov"},
         {1}},
        {"a path that only starts like a copy's", {"/h/Music/take.wav", "/h/Backup/take.wa"}, {}},
        {"the folders holding every copy", {"/h/Music", "/h"}, {0, 1}},
        {"a folder beside the copy's own file", {"/h/Music/take.wav", "/h/Backup"}, {1}},
        {"a folder that only starts like the copy's", {"/h/Music", "/h/Back"}, {}},
    };
    // The case name goes into the failure message, so a failing row is named.
    for (const auto& c : cases) {
        EXPECT_EQ(lastcopies::emptiedSets(sets, c.removing), c.emptied) << c.name;
    }
}

// Groups are of kind duplicate or kind similar, and only a duplicate group can be emptied.
TEST(LastCopies, OnlyExactCopySetsOfPhotosCount) {
    using Kind = ferrow::PhotoGroup::Kind;
    const std::vector<ferrow::PhotoGroup> groups{
        photos(Kind::duplicate, {"2023/sunset.jpg", "Backup/sunset.jpg"}),
        photos(Kind::similar, {"2023/IMG_0002.jpg", "2023/IMG_0003.jpg"}),
        photos(Kind::duplicate, {"2023/harbour.jpg", "Backup/harbour.jpg", "Old/harbour.jpg"}),
    };
    // In the last case the expected indices {0, 2} skip the similar group at index 1. In the
    // look-alike case, removing both of its items empties nothing.
    const struct {
        const char* name;
        std::set<std::string> removing;
        std::vector<std::size_t> emptied;
    } cases[] = {
        {"one copy of each", {"Backup/sunset.jpg", "Backup/harbour.jpg"}, {}},
        {"both sunsets", {"2023/sunset.jpg", "Backup/sunset.jpg"}, {0}},
        {"both look-alikes: no copies of one another",
         {"2023/IMG_0002.jpg", "2023/IMG_0003.jpg"},
         {}},
        {"two of three harbours", {"2023/harbour.jpg", "Old/harbour.jpg"}, {}},
        {"every sunset and harbour",
         {"2023/sunset.jpg", "Backup/sunset.jpg", "2023/harbour.jpg", "Backup/harbour.jpg",
          "Old/harbour.jpg"},
         {0, 2}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lastcopies::emptiedSets(groups, c.removing), c.emptied) << c.name;
    }
}

} // namespace
} // namespace brimvale
