/*
 * Generates a tree shaped like a home folder. One Random seeded from the spec drives every choice.
 * HomeBuilder fills one folder at a time: it opens a folder with a drawn capacity and writes files
 * into it until the capacity is used. The next folder goes under a weighted top area or under one
 * of the newest folders. A file's contents are given by its size and head and tail seeds, handed
 * to writeContents. Copies reuse an earlier file's seeds, taken from bounded pools of remembered
 * files.
 */
#include "HomeTree.h"

#include "TreeWriting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace brimvale::bench {
namespace {

namespace fs = std::filesystem;

// A folder that would nest deeper than this goes under Documents at depth 1 instead.
constexpr int deepest = 12;
// Earlier files remembered as originals of copies and links.
constexpr std::size_t rememberedFiles = 65'536;

struct TopArea {
    std::string_view path;
    int weight;
};

// Weights sum to 100; they apply only to folders placed directly under a top area.
constexpr std::array<TopArea, 10> topAreas{{
    {"Documents", 14},
    {"Music/Library", 6},
    {"Pictures", 10},
    {"Downloads", 8},
    {"Projects", 22},
    {"Videos", 2},
    {"Books", 3},
    {".cache", 18},
    {".local/share", 12},
    {".config", 5},
}};

// The logarithm of the result is uniform. For low 65,536 and high 1,048,576, a unit of 0.5 gives
// 262,144.
std::int64_t logUniform(Random& random, double low, double high) {
    return static_cast<std::int64_t>(
        std::exp(std::log(low) + random.unit() * std::log(high / low)));
}

// A size from the home distribution, its part above 64 KiB multiplied by `scale`.
std::int64_t homeSize(Random& random, double scale) {
    const double u = random.unit();
    std::int64_t size = 0;
    if (u < 0.60) {
        size = random.between(0, 4095);
    } else if (u < 0.85) {
        size = random.between(4096, 16383);
    } else if (u < 0.95) {
        size = random.between(16384, headBytes - 1);
    } else if (u < 0.995) {
        size = logUniform(random, headBytes, 1 << 20);
    } else if (u < 0.9995) {
        size = logUniform(random, 1 << 20, 32 << 20);
    } else {
        size = logUniform(random, 32 << 20, 4.0 * (1 << 30));
    }
    if (size <= headBytes) {
        return size;
    }
    // Only the excess is scaled: headBytes + 1,000,000 at scale 0.1 becomes headBytes + 100,000.
    return headBytes + static_cast<std::int64_t>(static_cast<double>(size - headBytes) * scale);
}

// Files a new folder will hold: most a handful, a few thousands.
std::int64_t folderCapacity(Random& random) {
    // Bands of 75 %, 21 %, 3.6 %, 0.36 % and 0.04 %; neighbouring bands share their boundary
    // values.
    const double u = random.unit();
    if (u < 0.75) {
        return random.between(1, 6);
    }
    if (u < 0.96) {
        return random.between(6, 40);
    }
    if (u < 0.996) {
        return random.between(40, 400);
    }
    if (u < 0.9996) {
        return random.between(400, 4000);
    }
    return random.between(4000, 10'000);
}

struct Folder {
    std::string path;
    // Levels below the top area, counted from 1.
    int depth;
};

struct Written {
    std::string path;
    std::int64_t size;
    // Equal head and tail seeds describe a plain file; a copy carries its original's seeds.
    std::uint64_t headSeed;
    std::uint64_t tailSeed;
};

class HomeBuilder {
public:
    explicit HomeBuilder(const TreeSpec& spec)
        : spec_(spec), random_(spec.seed), now_(nowInSeconds()) {}

    TreeSummary build() {
        fs::create_directories(spec_.root);
        for (const TopArea& area : topAreas) {
            totalWeight_ += area.weight;
        }
        // One folder as large as the profile allows, as a camera or download folder is.
        openFolder(std::clamp<std::int64_t>(spec_.files / 50, 1, 10'000));
        for (std::int64_t i = 0; i < spec_.files; ++i) {
            if (left_ == 0) {
                openFolder(folderCapacity(random_));
            }
            --left_;
            writeFile(i);
        }
        return summary_;
    }

private:
    void openFolder(std::int64_t capacity) {
        // The first folder always goes under a top area; later ones do so 12 % of the time.
        const bool underArea = folders_.empty() || random_.unit() < 0.12;
        std::string parent;
        int depth = 1;
        if (underArea) {
            // pick 25 passes Documents (14, leaving 11) and Music/Library (6, leaving 5), then
            // lands in Pictures.
            int pick = static_cast<int>(random_.next() % static_cast<std::uint64_t>(totalWeight_));
            std::size_t a = 0;
            while (pick >= topAreas[a].weight) {
                pick -= topAreas[a].weight;
                ++a;
            }
            parent = spec_.root + "/" + std::string(topAreas[a].path);
        } else {
            // Below one of the folders made lately, so that subtrees grow together.
            const std::size_t recent = std::min<std::size_t>(folders_.size(), 256);
            // Picks one of the last 256 folders or fewer.
            const Folder& above = folders_[folders_.size() - 1 - random_.next() % recent];
            parent = above.path;
            depth = above.depth + 1;
            if (depth > deepest) {
                parent = spec_.root + "/" + std::string(topAreas[0].path);
                depth = 1;
            }
        }
        // The name carries the folder count, so no two folders share a path.
        Folder folder{parent + "/d" + std::to_string(folders_.size()), depth};
        fs::create_directories(folder.path);
        ++summary_.folders;
        current_ = folder.path;
        folders_.push_back(std::move(folder));
        left_ = capacity;
    }

    // An earlier file of at least 64 KiB when there is one and `preferLarge`, otherwise any.
    const Written* earlier(bool preferLarge) {
        if (preferLarge && !large_.empty()) {
            return &large_[random_.next() % large_.size()];
        }
        if (!all_.empty()) {
            return &all_[random_.next() % all_.size()];
        }
        return nullptr;
    }

    void remember(const Written& file) {
        const auto keep = [&](std::vector<Written>& pool) {
            if (pool.size() < rememberedFiles) {
                pool.push_back(file);
            } else {
                // Replacing a random slot keeps the pool a spread of the whole run rather than its
                // start.
                pool[random_.next() % pool.size()] = file;
            }
        };
        keep(all_);
        // Only files of at least headBytes enter the large pool, which feeds copies and last-byte
        // variants.
        if (file.size >= headBytes) {
            keep(large_);
        }
    }

    void writeFile(std::int64_t index) {
        const std::string path = current_ + "/f" + std::to_string(index) + std::string(extension());
        Written file{path, homeSize(random_, spec_.sizeScale),
                     spec_.seed * 1'000'003 + static_cast<std::uint64_t>(index), 0};
        file.tailSeed = file.headSeed;
        unsigned char flip = 0;
        const double kind = random_.unit();
        // 2.5 % of files are byte-identical copies (size and both seeds), mostly of large files.
        // The first file has nothing to copy and stays plain.
        if (kind < 0.025) {
            if (const Written* original = earlier(random_.unit() < 0.8)) {
                file = Written{path, original->size, original->headSeed, original->tailSeed};
                ++summary_.duplicateFiles;
            }
        } else if (kind < 0.045) {
            // 2 % take a large file's size and seeds with the last byte flipped. An empty original
            // is refused because it has no last byte.
            if (const Written* original = earlier(true); original && original->size > 0) {
                file = Written{path, original->size, original->headSeed, original->tailSeed};
                flip = 1;
                ++summary_.lastByteFiles;
            }
        }
        writeContents(path, file.size, file.headSeed, file.tailSeed, flip);
        ++summary_.regularFiles;
        summary_.logicalBytes += file.size;
        // Flipped files are not remembered, so later copies always repeat an unflipped file.
        if (flip == 0) {
            remember(file);
        }
        if (random_.unit() < 0.25) {
            setAge(path, random_.between(365, 5 * 365) * 86400, now_);
        }
        // The hard link is an extra path "h" plus the index in the current folder, pointing at any
        // remembered file. It adds no regular file and no bytes.
        if (random_.unit() < 0.005) {
            if (const Written* original = earlier(false)) {
                const std::string link = current_ + "/h" + std::to_string(index);
                if (::link(original->path.c_str(), link.c_str()) != 0) {
                    failOn("cannot link", link);
                }
                ++summary_.hardLinks;
            }
        }
    }

    std::string_view extension() {
        static constexpr std::array<std::string_view, 12> extensions{
            ".txt", ".json", ".js",  ".py",   ".c",   ".h",
            ".png", ".jpg",  ".pdf", ".flac", ".mp4", ".zip"};
        // Drawn independently of the file's size.
        return extensions[random_.next() % extensions.size()];
    }

    // A reference: the spec must outlive the builder, as it does in generateHomeTree.
    const TreeSpec& spec_;
    Random random_;
    const std::int64_t now_;
    int totalWeight_ = 0;
    TreeSummary summary_;
    std::vector<Folder> folders_;
    std::string current_;
    // Files the current folder still takes; 0 makes build open a new folder.
    std::int64_t left_ = 0;
    std::vector<Written> all_;
    std::vector<Written> large_;
};

} // namespace

TreeSummary generateHomeTree(const TreeSpec& spec) {
    return HomeBuilder(spec).build();
}

} // namespace brimvale::bench
