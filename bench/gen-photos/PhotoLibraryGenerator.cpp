/*
 * Builds a synthetic JPEG photo library in the temporary folder and reuses it on later calls.
 * Photos come in blocks of ten, and parallelFor writes the blocks on every core. A block's folder,
 * seed and capture times depend only on its index, so the order in which blocks run does not
 * matter. A completion mark is written after all blocks; its presence skips generation. The counts
 * returned are derived from photo positions, not read from disk.
 */
#include "PhotoLibraryGenerator.h"

#include "GeneratedImages.h"
#include "PhotoFixtures.h"
#include "core/ParallelFor.h"

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

namespace brimvale::bench {
namespace {

namespace fs = std::filesystem;
using namespace ferrow::testsupport;

// The switch in writeBlock and the counting loop in generatedPhotoLibrary both assume ten
// positions per block.
constexpr int blockSize = 10;
// The first block's afternoon, and the time between blocks.
constexpr std::time_t firstShot = 1'672'574'400; // 2023-01-01 12:00:00 UTC
// Shots in a block span at most 10,800 s, so blocks 14,400 s apart never overlap in time.
constexpr std::time_t blockSpacing = 4 * 3600;
// Written only after every block, so an interrupted run lacks it and is regenerated.
constexpr const char* completeMark = ".complete";

std::string captureDate(std::time_t when) {
    std::tm parts{};
    ::gmtime_r(&when, &parts);
    char text[32];
    // UTC time in the EXIF date form, for example 2023:01:01 12:00:00.
    std::strftime(text, sizeof text, "%Y:%m:%d %H:%M:%S", &parts);
    return text;
}

// Writes to a ".part" file and then renames it, so the final name never holds a partial file. A
// failed write ends the process.
void writeAtomically(const fs::path& path, const std::string& bytes) {
    const fs::path part = path.string() + ".part";
    {
        std::ofstream file(part, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            std::fprintf(stderr, "cannot write %s\n", part.c_str());
            std::exit(1);
        }
    }
    fs::rename(part, path);
}

// One block of ten shots; `index` is the block's first photo. Shots past `end` are left out.
void writeBlock(const fs::path& root, const PhotoLibraryShape& shape, int block, int end) {
    const int first = block * blockSize;
    // Each roll folder holds 500 photos (50 blocks); block 73 starts at photo 730, in roll-1.
    const fs::path folder = root / ("roll-" + std::to_string(first / 500));
    fs::create_directories(folder);
    const std::time_t start = firstShot + block * blockSpacing;
    // A block uses seeds seed to seed+4, so a spacing of 8 keeps blocks apart; block 2 uses 17 to
    // 21.
    const auto seed = static_cast<std::uint32_t>(block) * 8U + 1U;
    const int w = shape.width;
    const int h = shape.height;
    const auto name = [&](const char* prefix, int index) {
        char text[48];
        std::snprintf(text, sizeof text, "%s_%05d.jpg", prefix, index);
        return folder / text;
    };
    std::string lastPhoto;
    // The last block may be partial: with 25 photos, block 2 writes only k 0 to 4.
    for (int k = 0; k < blockSize && first + k < end; ++k) {
        const int index = first + k;
        QImage image;
        std::time_t when = start;
        const char* prefix = "IMG";
        switch (k) {
        case 0:
        case 1:
        case 2: // a burst: one scene, re-framed
            image = generatedScene(seed, w, h, 0.03 * k, 0.01 * k);
            when = start + 10 * k;
            break;
        case 3:
        case 4: // a pair: one scene in two exposures
            image = generatedScene(seed + 1, w, h);
            image = k == 4 ? brightened(image, 1.15) : image;
            when = start + 3600 + 15 * (k - 3);
            break;
        case 5: // a photo, and its exact copy next
            image = generatedScene(seed + 2, w, h);
            when = start + 5400;
            break;
        // No image: position 6 is written below as the exact bytes of position 5. The loop always
        // reaches k 5 before k 6.
        case 6:
            break;
        case 7:
            image = gaussianBlurred(generatedScene(seed + 3, w, h), 4.0);
            when = start + 7200;
            break;
        case 8:
            image = generatedScene(seed + 4, w, h);
            when = start + 9000;
            break;
        default:
            // Screenshots alternate between a document and a chart by block parity.
            image = block % 2 == 0 ? generatedDocument(w, h) : generatedChart(w, h);
            when = start + 10800;
            prefix = "Screenshot";
            break;
        }
        const fs::path path = name(prefix, index);
        if (k == 6) {
            writeAtomically(path, lastPhoto);
            continue;
        }
        lastPhoto = jpegWithExif(image, takenAt(captureDate(when)));
        writeAtomically(path, lastPhoto);
    }
}

} // namespace

PhotoLibraryContents generatedPhotoLibrary(const PhotoLibraryShape& shape) {
    const char* tmp = std::getenv("TMPDIR");
    // The folder name carries the count and size, so libraries of different shapes never share a
    // cache.
    const fs::path root = fs::path(tmp != nullptr ? tmp : "/tmp") /
                          ("brimvale-photo-library-" + std::to_string(shape.photos) + "-" +
                           std::to_string(shape.width) + "x" + std::to_string(shape.height));
    if (!fs::exists(root / completeMark)) {
        fs::create_directories(root);
        // Rounds up: 5000 photos make 500 blocks, 25 make 3.
        const int blocks = (shape.photos + blockSize - 1) / blockSize;
        ferrow::parallelFor(static_cast<std::size_t>(blocks),
                            std::max(1U, std::thread::hardware_concurrency()), {},
                            [&](std::size_t block) {
                                writeBlock(root, shape, static_cast<int>(block), shape.photos);
                            });
        std::ofstream(root / completeMark) << shape.photos << "\n";
    }
    PhotoLibraryContents contents{.root = root.string()};
    // Mirrors writeBlock's positions: 0 to 4 look-alikes, 5 and 6 copies, 7 blurred, 8 single, 9
    // screenshot. Only indices below `photos` are counted, so a partial last block is counted
    // correctly.
    for (int index = 0; index < shape.photos; ++index) {
        const int k = index % blockSize;
        ++(k < 5    ? contents.lookAlikes
           : k < 7  ? contents.copies
           : k == 7 ? contents.blurred
           : k == 8 ? contents.singles
                    : contents.screenshots);
    }
    return contents;
}

} // namespace brimvale::bench
