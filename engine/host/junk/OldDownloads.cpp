/*
 * Serves the `files` mode by offering old files of chosen extensions that lie directly inside a
 * rule's folders. files() gathers the rule's expanded own paths and the folders of each Linux
 * location, then lists each of them with children(). It keeps the entries whose lowerExtension is
 * in `extensions` and whose modification date falls before daysBefore(now, olderThanDays). Each
 * kept entry becomes a Trash item sized by its allocated size.
 */
#include "host/junk/OldDownloads.h"

#include "core/Dates.h"
#include "core/Paths.h"
#include "core/RelativeDate.h"
#include "host/junk/FolderModes.h"
#include "host/junk/JunkLocation.h"
#include "host/walker/FileWalker.h"
#include "platform/Environment.h"
#include "platform/HomePaths.h"

#include <algorithm>
#include <cctype>

namespace ferrow::JunkScanner {
namespace {

// The text after the last "." of a name, lower-cased; empty when the name has no ".".
std::string lowerExtension(const std::string& name) {
    // "Setup.TAR.GZ" gives "gz", while "notes" gives "" and "file." gives "", because substr at
    // the string's end is empty.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return {};
    }
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

} // namespace

JunkRuleResult files(const JunkRule& rule, const std::set<std::string>& extensions,
                     int olderThanDays, std::stop_token stop) {
    const auto now = platform::Environment::current()->now();
    const auto cutoff = daysBefore(now, olderThanDays);

    std::vector<std::string> places;
    for (const auto& text : rule.paths) {
        places.push_back(paths::expanding(text));
    }
    for (const auto& location : rule.linuxLocations) {
        for (std::string& folder : folders(location)) {
            places.push_back(std::move(folder));
        }
    }
    JunkRuleResult result{.rule = rule, .items = {}, .accessDenied = false};
    for (const auto& place : places) {
        const auto entries = children(place);
        // A folder that cannot be listed is skipped without setting accessDenied.
        if (!entries) {
            continue;
        }
        for (const auto& entry : *entries) {
            // On a stop, the items collected so far are returned, even midway through a folder.
            if (stop.stop_requested()) {
                return result;
            }
            const std::string name = paths::lastComponent(entry);
            if (!extensions.contains(lowerExtension(name))) {
                continue;
            }
            // An unreadable date counts as the distant past, so the entry counts as old.
            const auto modified = FileWalker::modificationDate(entry).value_or(distantPast);
            // An entry is kept only when it lies strictly before the cutoff. With olderThanDays
            // 14, a file changed ten days ago is skipped.
            if (!(modified < cutoff)) {
                continue;
            }
            result.items.push_back(JunkItem{
                .url = entry,
                .name = name,
                .detail = "Downloaded " + relativeDateText(modified, now),
                .size = FileWalker::allocatedSize(entry, stop),
                .safety = rule.safety,
                .ruleID = rule.id,
                .action = CleanAction::trash(),
                .modified = modified,
            });
        }
    }
    return result;
}

} // namespace ferrow::JunkScanner
