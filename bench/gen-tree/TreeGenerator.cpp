/*
 * Writes a synthetic tree for a TreeSpec and returns what it wrote. The home profile is handed to
 * generateHomeTree. Any other profile spreads the files over eight weighted areas, each with its
 * own extension, files per folder and depth; sizes depend on the extension and are scaled whole.
 * Some files copy an earlier large file, or share only its head. On request, a Specials folder
 * adds hard links, symbolic links, a sparse file and odd names.
 */
#include "TreeGenerator.h"

#include "HomeTree.h"
#include "TreeWriting.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale::bench {
namespace {

namespace fs = std::filesystem;

struct Area {
    std::string_view folder;
    std::string_view extension;
    int weight; // share of the files
    int fanout; // files per folder
    int depth;  // nested folder levels below the area
};

// A home: source trees with dependencies and version control, caches, documents, photos, music.
constexpr std::array<Area, 8> areas{{
    {"Projects/app/node_modules", "js", 30, 40, 3},
    {"Projects/app/.git/objects", "pack", 8, 60, 1},
    {"Projects/tool/src", "cpp", 10, 25, 2},
    {".cache/browser/Cache_Data", "bin", 20, 200, 1},
    {".cache/pip/http", "whl", 6, 80, 2},
    {"Documents/Reports", "pdf", 10, 30, 2},
    {"Pictures/Camera", "jpg", 12, 150, 1},
    {"Music/Library", "mp3", 4, 15, 2},
}};

// jpg and mp3 sizes ignore `u`. pdf and pack use it to pick between a small band and a large band.
std::int64_t sizeFor(std::string_view extension, Random& random) {
    const double u = random.unit();
    if (extension == "jpg") {
        return random.between(900'000, 6'000'000);
    }
    if (extension == "mp3") {
        return random.between(2'000'000, 9'000'000);
    }
    if (extension == "pdf") {
        return u < 0.8 ? random.between(20'000, 900'000) : random.between(1'000'000, 30'000'000);
    }
    if (extension == "pack") {
        return u < 0.9 ? random.between(100, 20'000) : random.between(1'000'000, 60'000'000);
    }
    // Sources, caches and packages: mostly small.
    if (u < 0.6) {
        return random.between(0, 4'000);
    }
    if (u < 0.95) {
        return random.between(4'000, 64'000);
    }
    return random.between(64'000, 2'000'000);
}

// Consecutive runs of `fanout` files in an area share a group. At each level the group, shifted by
// 7 per level, plus a random bit, is reduced mod 97 at the first level and mod 13 below. With
// fanout 40, index 85 is group 2: d0_2 or d0_3, then d1_9 or d1_10.
std::string folderFor(const Area& area, std::int64_t index, Random& random) {
    std::string folder(area.folder);
    const std::int64_t group = index / area.fanout;
    for (int level = 0; level < area.depth; ++level) {
        folder +=
            "/d" + std::to_string(level) + "_" +
            std::to_string((group + level * 7 + static_cast<std::int64_t>(random.next() % 2)) %
                           (level == 0 ? 97 : 13));
    }
    return folder;
}

} // namespace

TreeSummary generateTree(const TreeSpec& spec) {
    // An empty root or a negative count throws before anything is written.
    if (spec.root.empty() || spec.files < 0) {
        throw std::runtime_error("a root folder and a file count are needed");
    }
    if (spec.profile == TreeSpec::Profile::home) {
        return generateHomeTree(spec);
    }
    fs::create_directories(spec.root);
    TreeSummary summary;
    Random random(spec.seed);
    const std::int64_t now = nowInSeconds();
    int totalWeight = 0;
    for (const Area& area : areas) {
        totalWeight += area.weight;
    }

    struct Written {
        std::string path;
        std::int64_t size;
        std::uint64_t seed;
    };
    std::vector<Written> large; // candidates to copy or to share a head with
    std::vector<std::int64_t> perArea(areas.size(), 0);
    std::vector<std::string> made;

    for (std::int64_t i = 0; i < spec.files; ++i) {
        // Pick an area by weight.
        int pick = static_cast<int>(random.next() % static_cast<std::uint64_t>(totalWeight));
        std::size_t a = 0;
        while (pick >= areas[a].weight) {
            pick -= areas[a].weight;
            ++a;
        }
        const Area& area = areas[a];
        const std::string folder = spec.root + "/" + folderFor(area, perArea[a]++, random);
        // Only the last 16 folders made are checked, so an older folder may be made again.
        // create_directories succeeds on an existing folder, so this only costs a call.
        if (std::find(made.end() - std::min<std::ptrdiff_t>(made.size(), 16), made.end(), folder) ==
            made.end()) {
            fs::create_directories(folder);
            made.push_back(folder);
        }
        const std::string path =
            folder + "/f" + std::to_string(i) + "." + std::string(area.extension);
        // A head seed unique to the file index, so plain files differ from one another.
        std::uint64_t headSeed = spec.seed * 1'000'003 + static_cast<std::uint64_t>(i);
        std::uint64_t tailSeed = headSeed;
        // Unlike the home profile, the scale applies to the whole size here.
        std::int64_t size = static_cast<std::int64_t>(
            static_cast<double>(sizeFor(area.extension, random)) * spec.sizeScale);

        // Now and then: a true copy of an earlier large file, or one with the same head only.
        const double kind = random.unit();
        // 3 % are true copies: the same size and both seeds as an earlier large file.
        if (!large.empty() && kind < 0.03) {
            const Written& original = large[random.next() % large.size()];
            size = original.size;
            headSeed = tailSeed = original.seed;
            summary.duplicateFiles += 1;
        } else if (!large.empty() && kind < 0.05) {
            const Written& original = large[random.next() % large.size()];
            size = original.size;
            headSeed = original.seed;
            // 2 % share the head seed, but the tail seed is changed, so the bytes differ after the
            // head.
            tailSeed = original.seed ^ 0x5A5A5A5Aull;
            summary.sameHeadFiles += 1;
        }
        writeContents(path, size, headSeed, tailSeed);
        summary.regularFiles += 1;
        summary.logicalBytes += size;
        // Plain files and true copies larger than headBytes are eligible. Only the first 4,096 are
        // kept, with no replacement.
        if (size > headBytes && headSeed == tailSeed && large.size() < 4096) {
            large.push_back({path, size, headSeed});
        }
        // A quarter of the files are old: untouched for one to five years.
        if (random.unit() < 0.25) {
            setAge(path, random.between(365, 5 * 365) * 86400, now);
        }
    }

    if (spec.withSpecials) {
        const std::string specials = spec.root + "/Specials";
        fs::create_directories(specials + "/target");
        writeContents(specials + "/target/inside.txt", 5000, spec.seed, spec.seed);
        summary.regularFiles += 1;
        // Hard links to the first few large files.
        for (std::size_t k = 0; k < std::min<std::size_t>(large.size(), 5); ++k) {
            const std::string link = specials + "/hardlink" + std::to_string(k);
            if (::link(large[k].path.c_str(), link.c_str()) != 0) {
                failOn("cannot link", link);
            }
            summary.hardLinks += 1;
        }
        // Links that a walk must not follow: to a folder, to a file, dangling, and a loop.
        const std::array<std::pair<const char*, const char*>, 4> links{{
            {"target", "link-to-folder"},
            {"target/inside.txt", "link-to-file"},
            {"missing/nowhere", "dangling-link"},
            {".", "loop-link"},
        }};
        // Targets are relative to Specials: "." makes loop-link point back at its own folder.
        for (const auto& [target, name] : links) {
            const std::string link = specials + "/" + name;
            if (::symlink(target, link.c_str()) != 0) {
                failOn("cannot make link", link);
            }
            summary.symbolicLinks += 1;
        }
        // A sparse file: 256 MiB long, a few blocks allocated.
        const std::string sparse = specials + "/sparse.img";
        // 8,192 bytes are written, then extended to 256 MiB without writing. Only the regular-file
        // count is updated, not logicalBytes.
        writeContents(sparse, 8192, spec.seed + 1, spec.seed + 1);
        if (::truncate(sparse.c_str(), 256ll * 1024 * 1024) != 0) {
            failOn("cannot extend", sparse);
        }
        summary.regularFiles += 1;
        // Odd names: spaces, quotes, a leading dash, bytes that are not UTF-8.
        for (const std::string& name :
             {std::string("with space.txt"), std::string("it's \"quoted\".txt"),
              std::string("-dash.txt"), std::string("latin1-\xe9t\xe9.txt")}) {
            writeContents(specials + "/" + name, 100, spec.seed + 2, spec.seed + 2);
            summary.regularFiles += 1;
        }
    }
    return summary;
}

} // namespace brimvale::bench
