#include "platform/thumbnails/VideoThumbnailer.h"

#include "platform/Environment.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/RegularFile.h"
#include "platform/fs/UniqueFd.h"
#include "platform/process/ChildProcess.h"
#include "platform/process/ProgramSearch.h"

#include <QFile>
#include <QImageReader>

#include <cstdlib>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrow::platform {
namespace {

constexpr const char* programName = "ffmpegthumbnailer";
// A frame of a long film over a slow disk takes a few seconds; a program stuck longer is given up.
constexpr double timeLimitSeconds = 20;
// A PNG of at most a few hundred pixels square is far smaller.
constexpr std::int64_t maxFrameBytes = 32 * 1024 * 1024;

// A new, empty file only this user may read, removed when the object goes.
class PrivateFile {
public:
    static std::optional<PrivateFile> create(const std::string& folder) {
        if (makeFolders(folder, 0700)) {
            return std::nullopt;
        }
        std::string name = folder + "/frame-XXXXXX.png";
        UniqueFd descriptor(::mkstemps(name.data(), 4));
        if (!descriptor) {
            return std::nullopt;
        }
        return PrivateFile(std::move(name));
    }
    PrivateFile(PrivateFile&& other) noexcept : path_(std::exchange(other.path_, {})) {}
    PrivateFile& operator=(PrivateFile&&) = delete;
    PrivateFile(const PrivateFile&) = delete;
    PrivateFile& operator=(const PrivateFile&) = delete;
    ~PrivateFile() {
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }
    const std::string& path() const { return path_; }

private:
    explicit PrivateFile(std::string path) : path_(std::move(path)) {}
    std::string path_;
};

std::optional<QImage> readFrame(const std::string& path, int maxSide) {
    const auto opened = RegularFile::open(path);
    QFile device;
    if (!opened || opened->size() == 0 || opened->size() > maxFrameBytes ||
        !device.open(opened->descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        return std::nullopt;
    }
    QImageReader reader(&device, "png");
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        return std::nullopt;
    }
    if (image.width() > maxSide || image.height() > maxSide) {
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

// Keeps a video's access time (its "last opened") while the thumbnailer reads it. The program
// opens the file by name, and a descriptor opened without touching the access time cannot be lent
// to it (opening "/proc/self/fd/N" opens the file anew, with flags of its own), so the time it
// leaves is set back once it has ended, on the file held open meanwhile. Only the file's owner
// (or a privileged process) may set the time: another user's video keeps the time the reading
// gave it, as it would without us.
class AccessTimeKept {
public:
    explicit AccessTimeKept(std::optional<RegularFile> file) : file_(std::move(file)) {}
    AccessTimeKept(const AccessTimeKept&) = delete;
    AccessTimeKept& operator=(const AccessTimeKept&) = delete;
    ~AccessTimeKept() {
        if (!file_) {
            return;
        }
        const struct stat& before = file_->status();
        struct stat after {};
        if (::fstat(file_->descriptor(), &after) != 0 || sameTime(after.st_atim, before.st_atim) ||
            !sameTime(after.st_mtim, before.st_mtim)) {
            return; // untouched, or written meanwhile: then its times are someone else's news
        }
        const struct timespec times[2] = {before.st_atim, {0, UTIME_OMIT}};
        static_cast<void>(::futimens(file_->descriptor(), times));
    }

private:
    static bool sameTime(const struct timespec& a, const struct timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    }

    std::optional<RegularFile> file_;
};

} // namespace

std::optional<std::string> videoThumbnailer() {
    return installedCommand(programName);
}

std::vector<std::string> videoThumbnailerArguments(const std::string& video,
                                                   const std::string& output, int maxSide) {
    // "-i" and "-o" each take the next argument whole, whatever it starts with; the frame is
    // taken a tenth into the film, past a black or title opening.
    return {"-i", video, "-o", output, "-s", std::to_string(maxSide), "-c", "png", "-t", "10%"};
}

std::optional<QImage> videoFrame(const std::string& path, int maxSide) {
    // An absolute path is never taken for an option or for another protocol's address.
    if (path.empty() || path.front() != '/' || maxSide <= 0) {
        return std::nullopt;
    }
    const auto program = videoThumbnailer();
    if (!program) {
        return std::nullopt;
    }
    const auto output =
        PrivateFile::create(Environment::current()->cacheHome + "/brimvale/video-frames");
    if (!output) {
        return std::nullopt;
    }
    ChildResult run;
    {
        // A pipe or device is no film; the program would wait on it until its time is up.
        auto video = RegularFile::open(path, LastLink::follow);
        if (!video) {
            return std::nullopt;
        }
        const AccessTimeKept kept(std::move(video));
        run = runChild(*program, videoThumbnailerArguments(path, output->path(), maxSide),
                       timeLimitSeconds);
    }
    if (run.status != 0) {
        return std::nullopt;
    }
    return readFrame(output->path(), maxSide);
}

} // namespace ferrow::platform
