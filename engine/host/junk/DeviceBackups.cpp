/*
 * Lists each entry of the rule's first folder as one backup item for review, sized by one walk
 * over all entries and described from the entry's Info.plist. A missing folder gives no items; a
 * folder that cannot be listed sets accessDenied instead.
 */
#include "host/junk/DeviceBackups.h"

#include "core/RelativeDate.h"
#include "host/junk/FolderModes.h"
#include "host/walker/FileWalker.h"
#include "platform/Environment.h"
#include "platform/HomePaths.h"
#include "platform/fs/PathChecks.h"
#include "platform/plist/PropertyList.h"

namespace ferrow::JunkScanner {

JunkRuleResult backups(const JunkRule& rule, std::stop_token stop) {
    JunkRuleResult result{.rule = rule, .items = {}, .accessDenied = false};
    if (rule.paths.empty()) {
        return result;
    }
    const std::string folder = paths::expanding(rule.paths.front());
    if (!paths::exists(folder)) {
        return result;
    }
    const auto entries = children(folder);
    if (!entries) {
        result.accessDenied = true;
        return result;
    }
    // All entries are measured before the loop; an entry the walk did not measure counts as 0
    // bytes.
    const auto sizes = FileWalker::sizes(*entries, 6, stop);
    const auto now = platform::Environment::current()->now();
    for (const auto& entry : *entries) {
        const auto info = platform::readPropertyList(entry + "/Info.plist");
        const platform::PlistValue none;
        // A missing or unreadable Info.plist becomes an empty value, so every entry still becomes
        // an item, with the default name.
        const platform::PlistValue& values = info ? *info : none;

        auto backupDate = values.dateFor("Last Backup Date");
        if (!backupDate) {
            // Without a recorded backup date, the entry's modification date is used, for both the
            // detail and the item's date.
            backupDate = FileWalker::modificationDate(entry);
        }
        std::string detail = values.stringFor("Product Name").value_or("");
        if (backupDate) {
            const std::string when = "Backed up " + relativeDateText(*backupDate, now);
            // Product name and age are joined with " · "; either one alone stands by itself.
            detail = detail.empty() ? when : detail + " · " + when;
        }
        const auto measured = sizes.find(entry);
        result.items.push_back(JunkItem{
            .url = entry,
            .name = values.stringFor("Device Name").value_or("Unknown device"),
            .detail = detail,
            .size = measured == sizes.end() ? 0 : measured->second,
            .safety = Safety::review,
            .ruleID = rule.id,
            .action = CleanAction::trash(),
            .modified = backupDate,
        });
    }
    return result;
}

} // namespace ferrow::JunkScanner
