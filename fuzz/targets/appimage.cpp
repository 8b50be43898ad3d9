// An AppImage's file name and first bytes: the mark in the header that makes a file without the
// extension an AppImage, and the name and version the file name gives. Input: the file name on
// the first line, the file's first bytes after it. The name starts the file name and is never
// empty for a file name that is not; a version starts with a digit and follows the name.
#include "host/apps/linux/LinuxApps.h"
#include "support/FuzzInput.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace apps = ferrow::linuxapps;
    const std::string_view input = fuzz::text(data, size);
    const auto newline = input.find('\n');
    const std::string_view fileName = input.substr(0, newline);
    const std::string_view header =
        newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

    if (apps::isAppImageHeader(header) &&
        (header.size() < apps::appImageHeaderBytes || !header.starts_with("\177ELF"))) {
        std::abort();
    }
    const apps::AppImageName parts = apps::appImageName(fileName);
    const bool nameFits =
        fileName.starts_with(parts.name) && parts.name.empty() == fileName.empty();
    const auto versionAt = parts.version.empty()
                               ? parts.name.size()
                               : fileName.find(parts.version, parts.name.size() + 1);
    const bool versionFits =
        parts.version.empty() ||
        (parts.version.front() >= '0' && parts.version.front() <= '9' &&
         versionAt != std::string_view::npos && versionAt <= parts.name.size() + 2);
    if (!nameFits || !versionFits) {
        std::fprintf(stderr, "'%s' gives '%s' and '%s'\n", std::string(fileName).c_str(),
                     parts.name.c_str(), parts.version.c_str());
        std::abort();
    }
    return 0;
}
