#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ferrow {

// Reads an application's update feed (an RSS document with "sparkle:" names) and answers its
// newest version with the download link. One parser reads one feed, once.
class AppcastParser final {
public:
    struct Version {
        std::string version;
        std::optional<std::string> link; // the text of the enclosure's "url" when it is a URL

        bool operator==(const Version&) const = default;
    };

    AppcastParser() = default;

    // The newest item of the feed by version order (`compareVersions`: a pre-release before its
    // release; the earlier item on equal versions); nothing when no item gave a version. Names
    // are matched as written, prefix included (namespaces are not resolved). Malformed XML ends
    // the reading; the items completed before it still count.
    std::optional<Version> latestVersion(std::string_view bytes);

private:
    void didStartElement(const std::string& name,
                         const std::vector<std::pair<std::string, std::string>>& attributes);
    void foundCharacters(std::string_view characters);
    void didEndElement(const std::string& name);

    std::vector<Version> versions_;
    std::string currentElement_;
    std::string currentShort_;
    std::optional<std::string> currentLink_;
    std::optional<std::string> enclosureVersion_;
};

} // namespace ferrow
