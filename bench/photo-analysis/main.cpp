// bench-photo-analysis: decodes a folder of camera-sized JPEGs into thumbnails and analyses them
// (feature print and aesthetics), one photo after another on one thread, as the photo scan does,
// and reports thumbnails and analyses per second. The folder is generated on first use.
#include "GeneratedImages.h"

#include "host/photos/ImageAnalysis.h"
#include "host/photos/PhotoLibrary.h"
#include "host/photos/ThumbnailDecoder.h"

#include <QFile>
#include <QImage>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <time.h>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Command-line settings. Width, height and count also go into the default folder name, and grain
// is the largest shift, in levels, added to each pixel.
struct Settings {
    std::string folder;
    int count = 1000;
    int width = 4000;
    int height = 3000;
    int quality = 92;
    int grain = 6;
};

void usage() {
    std::fputs(
        "usage: bench-photo-analysis [--folder DIR] [--count N] [--size WxH] [--grain LEVELS]\n"
        "  DIR defaults to $TMPDIR/brimvale-photo-bench-WxH-N; it is generated when it\n"
        "  holds fewer than N JPEGs.\n",
        stderr);
}

// Zero-pads the index to five digits: index 42 gives DIR/IMG_00042.jpg.
std::string fileName(const Settings& settings, int index) {
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%05d.jpg", index);
    return settings.folder + "/" + name;
}

// Adds film-like grain of up to `amount` levels, so that files weigh what a camera's do.
QImage withGrain(QImage image, int amount, std::uint32_t seed) {
    // A zero or negative amount returns the image untouched.
    if (amount <= 0) {
        return image;
    }
    // A xorshift32 stream seeded from the photo index, so each photo gets its own but repeatable
    // grain.
    std::uint32_t state = seed * 2654435761U + 1U;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // state % (2*amount+1) minus amount spans -amount..amount; with amount 6 it is 0..12
            // minus 6, i.e. -6..6. The same shift goes to all three channels, each clamped to
            // 0..255.
            const int grain = int(state % std::uint32_t(2 * amount + 1)) - amount;
            const QRgb p = line[x];
            line[x] =
                qRgb(std::clamp(qRed(p) + grain, 0, 255), std::clamp(qGreen(p) + grain, 0, 255),
                     std::clamp(qBlue(p) + grain, 0, 255));
        }
    }
    return image;
}

// Writes the missing photos on every core; each is a different scene, some re-framed.
void generate(const Settings& settings) {
    fs::create_directories(settings.folder);
    // Threads share one atomic counter, and each post-increment claims a distinct index, so no two
    // workers write the same file; a worker stops once the index reaches count.
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    const unsigned threads = std::max(1U, std::thread::hardware_concurrency());
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (int i = next++; i < settings.count; i = next++) {
                const std::string path = fileName(settings, i);
                // Files already present are kept, so a rerun only writes the missing ones.
                if (fs::exists(path)) {
                    continue;
                }
                // Indices share a scene in threes: i 3, 4 and 5 all use scene 2, with shifts 0,
                // 0.03 and 0.06, while the grain seed i differs for each.
                const double shift = (i % 3) * 0.03;
                const QImage scene = withGrain(
                    ferrow::testsupport::generatedScene(std::uint32_t(i / 3 + 1), settings.width,
                                                        settings.height, shift, 0),
                    settings.grain, std::uint32_t(i));
                const QByteArray jpeg = ferrow::testsupport::jpegBytes(scene, settings.quality);
                // Written under a .part name and renamed once complete, so a file under its final
                // name is whole. An interrupted write leaves only the .part file, which the exists
                // check ignores, so a rerun rewrites it.
                QFile file(QString::fromStdString(path + ".part"));
                if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size()) {
                    std::fprintf(stderr, "cannot write %s\n", path.c_str());
                    // std::exit from a worker ends the whole process, the other workers included.
                    std::exit(1);
                }
                file.close();
                fs::rename(path + ".part", path);
            }
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }
}

double seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// Processor time of this thread: what one core spent, whatever else the machine runs.
double cpuSeconds() {
    // CLOCK_THREAD_CPUTIME_ID counts only the calling thread, so work a timed stage hands to other
    // threads is left out.
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Wall-clock and processor time of one stage.
struct Timing {
    double wall = 0;
    double cpu = 0;
};

// Both clocks are read on this thread around the call, so the work must run here for cpu to mean
// anything.
template <class Work> Timing timed(Work work) {
    const auto wallStart = Clock::now();
    const double cpuStart = cpuSeconds();
    work();
    return Timing{seconds(Clock::now() - wallStart), cpuSeconds() - cpuStart};
}

void reportStage(const char* what, std::size_t done, std::size_t of, const Timing& timing) {
    // Rates divide by the attempted count, not by done, and an of of 0 is taken as 1; for example,
    // 1000 photos in 2 s of wall time give 500 per second and 2.00 ms per photo.
    const double n = double(std::max<std::size_t>(of, 1));
    std::printf("%s: %zu of %zu in %.2f s: %.1f per second, %.2f ms per photo "
                "(processor time: %.1f per second, %.2f ms per photo)\n",
                what, done, of, timing.wall, n / timing.wall, timing.wall / n * 1e3, n / timing.cpu,
                timing.cpu / n * 1e3);
}

} // namespace

int main(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--folder" && i + 1 < argc) {
            settings.folder = argv[++i];
        } else if (arg == "--count" && i + 1 < argc) {
            // Values are clamped: at least one photo, and a grain of at least 0.
            settings.count = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--grain" && i + 1 < argc) {
            settings.grain = std::max(0, std::atoi(argv[++i]));
        } else if (arg == "--size" && i + 1 < argc) {
            // Takes two integers separated by x, e.g. 4000x3000; anything else is a usage error.
            if (std::sscanf(argv[++i], "%dx%d", &settings.width, &settings.height) != 2) {
                usage();
                return 2;
            }
        } else {
            usage();
            return 2;
        }
    }
    if (settings.folder.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        // With the defaults and no TMPDIR this is /tmp/brimvale-photo-bench-4000x3000-1000. Each
        // size and count gets its own folder, so earlier photos are reused only for the same
        // settings.
        settings.folder = std::string(tmp ? tmp : "/tmp") + "/brimvale-photo-bench-" +
                          std::to_string(settings.width) + "x" + std::to_string(settings.height) +
                          "-" + std::to_string(settings.count);
    }

    const auto generationStart = Clock::now();
    generate(settings);
    // Includes the existence checks, so on a rerun it measures little more than those.
    const double generation = seconds(Clock::now() - generationStart);

    std::vector<std::string> paths;
    std::uintmax_t bytes = 0;
    for (int i = 0; i < settings.count; ++i) {
        paths.push_back(fileName(settings, i));
        bytes += fs::file_size(paths.back());
    }
    // Read every file once so that the timing below sees the page cache, not the disk.
    for (const auto& path : paths) {
        QFile file(QString::fromStdString(path));
        if (file.open(QIODevice::ReadOnly)) {
            file.readAll();
        }
    }

    std::vector<QImage> thumbnails;
    thumbnails.reserve(paths.size());
    // Photos that fail to decode are skipped, so there can be fewer thumbnails than paths; the
    // exit status checks for this.
    const Timing decoding = timed([&] {
        for (const auto& path : paths) {
            if (auto image = ferrow::decodeThumbnail(path, ferrow::PhotoLibrary::thumbnailSide)) {
                thumbnails.push_back(std::move(*image));
            }
        }
    });

    int analysed = 0;
    int utility = 0;
    const Timing analysis = timed([&] {
        for (const auto& thumbnail : thumbnails) {
            const auto print = ferrow::imageFeaturePrint(thumbnail);
            const auto aesthetics = ferrow::imageAesthetics(thumbnail);
            // A photo counts as analysed only when both the print and the aesthetics come back;
            // utility counts those whose aesthetics mark them as utility images.
            analysed += print && aesthetics ? 1 : 0;
            utility += aesthetics && aesthetics->utility ? 1 : 0;
        }
    });

    // The same thumbnails kept as small JPEG files, as a library's thumbnail cache would.
    const std::string cache = settings.folder + "/thumbnails";
    fs::create_directories(cache);
    std::vector<std::string> cached;
    // Cache files are named by thumbnail position and kept across runs, so each is written only
    // once per folder.
    for (std::size_t i = 0; i < thumbnails.size(); ++i) {
        cached.push_back(cache + "/" + std::to_string(i) + ".jpg");
        if (!fs::exists(cached.back())) {
            thumbnails[i].save(QString::fromStdString(cached.back()), "JPEG", 85);
        }
    }
    std::size_t fromCache = 0;
    const Timing cachedDecoding = timed([&] {
        for (const auto& path : cached) {
            fromCache += ferrow::decodeThumbnail(path, ferrow::PhotoLibrary::thumbnailSide) ? 1 : 0;
        }
    });

    const double n = double(paths.size());
    std::printf("folder: %s (generated or checked in %.1f s)\n", settings.folder.c_str(),
                generation);
    std::printf("photos: %zu JPEGs of %d x %d (%.1f MP), %.2f MB on average\n", paths.size(),
                settings.width, settings.height, settings.width * double(settings.height) / 1e6,
                double(bytes) / n / 1e6);
    reportStage("thumbnails from the photos", thumbnails.size(), paths.size(), decoding);
    reportStage("thumbnails from a thumbnail cache", fromCache, cached.size(), cachedDecoding);
    reportStage("analyses (print and aesthetics)", std::size_t(analysed), thumbnails.size(),
                analysis);
    std::printf("utility images: %d\n", utility);
    // Per-photo processor cost is the sum of decoding and analysis divided by the photo count; for
    // example, 8 s plus 12 s over 1000 photos gives 20.00 ms.
    std::printf("whole analysis of one photo, one core (processor time): %.2f ms from the photo, "
                "%.2f ms from a cached thumbnail\n",
                (decoding.cpu + analysis.cpu) / n * 1e3,
                (cachedDecoding.cpu + analysis.cpu) / n * 1e3);
    // Exits 0 only when every photo gave a thumbnail and every thumbnail was analysed.
    return thumbnails.size() == paths.size() && analysed == int(paths.size()) ? 0 : 1;
}
