// dpkg's status file, read into the installed packages with their versions and installed sizes
// that the application list shows. Every package is named by a "Package:" line of the text, its
// size is whole kibibytes within range, and no field runs over a line.
#include "host/apps/linux/LinuxApps.h"
#include "support/FuzzInput.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::text(data, size);
    for (const auto& [name, package] : ferrow::linuxapps::parseDpkgStatus(text)) {
        const bool named = !name.empty() && name.find('\n') == std::string::npos &&
                           text.find(name) != std::string_view::npos;
        const bool sized = package.installedBytes >= 0 && package.installedBytes % 1024 == 0 &&
                           package.installedBytes < (std::int64_t{1} << 50);
        if (!named || !sized || package.version.find('\n') != std::string::npos) {
            std::fprintf(stderr, "package '%s' %s of %lld bytes\n", name.c_str(),
                         package.version.c_str(), static_cast<long long>(package.installedBytes));
            std::abort();
        }
    }
    return 0;
}
