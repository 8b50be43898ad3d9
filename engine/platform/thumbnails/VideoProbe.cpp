#include "platform/thumbnails/VideoProbe.h"

#include "core/Text.h"
#include "platform/process/ChildProcess.h"
#include "platform/process/ProgramSearch.h"

#include <charconv>
#include <cmath>

namespace ferrow::platform {
namespace {

// Reading a container's header takes a moment; a program stuck longer is given up.
constexpr double timeLimitSeconds = 10;

} // namespace

std::optional<double> probedDuration(const std::string& path) {
    // An absolute path is never taken for an option or for another protocol's address.
    if (path.empty() || path.front() != '/') {
        return std::nullopt;
    }
    const auto program = installedCommand("ffprobe");
    if (!program) {
        return std::nullopt;
    }
    const ChildResult run = runChild(*program,
                                     {"-v", "error", "-show_entries", "format=duration", "-of",
                                      "default=noprint_wrappers=1:nokey=1", "-i", path},
                                     timeLimitSeconds);
    if (run.status != 0) {
        return std::nullopt;
    }
    const std::string_view text = trimmed(run.out);
    double seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) ||
        seconds <= 0) {
        return std::nullopt;
    }
    return seconds;
}

} // namespace ferrow::platform
