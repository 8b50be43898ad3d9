// A process's /proc/<pid>/cgroup file, read into the cgroup path that names its application
// scope, and the desktop entry that scope names. The path is the rest of one line of the file,
// after "0::" or after ":name=systemd:".
#include "host/running/ProcessReader.h"
#include "host/running/RunningApplications.h"
#include "support/FuzzInput.h"
#include "support/ScratchTree.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool endsALine(std::string_view text, const std::string& line) {
    for (std::size_t at = text.find(line); at != std::string_view::npos;
         at = text.find(line, at + 1)) {
        const std::size_t end = at + line.size();
        if (end == text.size() || text[end] == '\n') {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool entry = [] {
        fuzz::ScratchTree::shared().put(
            "home/.local/share/applications/org.example.Fuzz.desktop",
            "[Desktop Entry]\nType=Application\nName=Fuzz Editor\nExec=fuzz %U\n");
        return true;
    }();
    (void)entry;
    const std::string_view text = fuzz::text(data, size);
    const std::string path = ferrow::parseCgroupFile(text);
    if (!path.empty() &&
        (path.find('\n') != std::string::npos ||
         !(endsALine(text, "0::" + path) || endsALine(text, ":name=systemd:" + path)))) {
        std::fprintf(stderr, "cgroup '%s' is no line's path\n", path.c_str());
        std::abort();
    }
    ferrow::desktopScopeApp(path);
    return 0;
}
