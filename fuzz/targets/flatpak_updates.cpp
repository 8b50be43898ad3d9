// The remotes' update listing ("flatpak remote-ls --updates --app
// --columns=application,version,commit"), read into the newest version of each installed Flatpak
// application. Parts: the installed applications ("id<TAB>version" lines), then the listing.
// Only installed applications get an update, each shown as a version or as one with a short
// commit.
#include "host/updates/FlatpakUpdates.h"
#include "support/FuzzInput.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::parts(fuzz::text(data, size), 2);
    std::map<std::string, std::string> installed{{"org.example.Notes", "2.4.1"}};
    if (parts.size() > 1) {
        std::string_view list = parts[0];
        while (!list.empty()) {
            const auto end = std::min(list.find('\n'), list.size());
            const std::string_view line = list.substr(0, end);
            list.remove_prefix(std::min(end + 1, list.size()));
            const auto tab = line.find('\t');
            installed.emplace(line.substr(0, tab),
                              tab == std::string_view::npos ? "" : line.substr(tab + 1));
        }
    }
    const std::string_view listing = parts.back();
    for (const auto& [id, shown] : ferrow::parseFlatpakUpdates(listing, installed)) {
        const auto current = installed.find(id);
        // A version of the listing, or a version (the listing's or the installed one) with a
        // commit of at most 12 characters from the listing.
        bool given = current != installed.end() && !shown.empty() &&
                     shown.find('\n') == std::string::npos &&
                     listing.find(shown) != std::string_view::npos;
        // The commit may hold " (" itself: any split will do.
        for (auto open = shown.find(" ("); !given && current != installed.end() &&
                                           open != std::string::npos && shown.ends_with(")");
             open = shown.find(" (", open + 1)) {
            const std::string version = shown.substr(0, open);
            const std::string commit = shown.substr(open + 2, shown.size() - open - 3);
            given = !commit.empty() && commit.size() <= 12 &&
                    listing.find(commit) != std::string_view::npos &&
                    (version == current->second || listing.find(version) != std::string_view::npos);
        }
        if (!given) {
            std::fprintf(stderr, "update '%s' of '%s' is not one the listing gives\n",
                         shown.c_str(), id.c_str());
            std::abort();
        }
    }
    return 0;
}
