// A Flatpak application's deployed "metadata" key file, read for its identifier and command, and
// its AppStream metainfo, read for the version of its newest release. Parts: the metadata, then
// the metainfo. The version is the quoted value of a "version" attribute of the text.
#include "host/apps/linux/LinuxApps.h"
#include "support/FuzzInput.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace apps = ferrow::linuxapps;
    const auto parts = fuzz::parts(fuzz::text(data, size), 2);
    const apps::FlatpakMetadata metadata = apps::parseFlatpakMetadata(parts[0]);
    if (metadata.name.find('\n') != std::string::npos ||
        metadata.command.find('\n') != std::string::npos) {
        std::abort();
    }
    const std::string_view metainfo = parts.back();
    const std::string version = apps::parseMetainfoVersion(metainfo);
    if (!version.empty() &&
        metainfo.find("version=\"" + version + "\"") == std::string_view::npos &&
        metainfo.find("version='" + version + "'") == std::string_view::npos) {
        std::fprintf(stderr, "version '%s' is no attribute of the text\n", version.c_str());
        std::abort();
    }
    return 0;
}
