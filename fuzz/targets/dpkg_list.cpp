// A dpkg file list ("info/<package>.list"), read for the desktop entries that tell which package
// owns an application. Every entry is one whole line of the text ending in ".desktop", a view that
// stays inside the text.
#include "host/apps/linux/LinuxApps.h"
#include "support/FuzzInput.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::text(data, size);
    for (const std::string_view entry : ferrow::linuxapps::parseDpkgFileList(text)) {
        const bool inside =
            entry.data() >= text.data() && entry.data() + entry.size() <= text.data() + text.size();
        const std::size_t at = inside ? static_cast<std::size_t>(entry.data() - text.data()) : 0;
        const std::size_t end = at + entry.size();
        const bool wholeLine = inside && (at == 0 || text[at - 1] == '\n') &&
                               (end == text.size() || text[end] == '\n');
        if (!wholeLine || !entry.ends_with(".desktop") ||
            entry.find('\n') != std::string_view::npos) {
            std::fprintf(stderr, "entry '%.*s' is no line of the list\n",
                         static_cast<int>(entry.size()), entry.data());
            std::abort();
        }
    }
    return 0;
}
