/*
 * Gives each task id a fixed list of absolute command lines for another desktop system, and offers
 * that list only when every program it starts exists as an executable under the environment's
 * systemLibraryRoot. "mail" is offered only when a message index path is given, and unknown ids
 * get nothing. tasks() in Maintenance.cpp prefers these lists over the Linux ones whenever they
 * pass this check.
 */
#include "host/maintenance/OtherDesktopCommands.h"

#include "host/shell/Shell.h"

#include <algorithm>
#include <vector>

namespace ferrow {
namespace {

std::optional<TaskCommands> written(const std::string& id, const std::string& mailIndex) {
    if (id == "dns") {
        return TaskCommands{
            true, {"/usr/bin/dscacheutil -flushcache", "/usr/bin/killall -HUP mDNSResponder"}};
    }
    if (id == "purge") {
        return TaskCommands{true, {"/usr/sbin/purge"}};
    }
    if (id == "spotlight") {
        return TaskCommands{true, {"/usr/bin/mdutil -E /"}};
    }
    if (id == "launchservices") {
        return TaskCommands{
            false,
            {"/System/Library/Frameworks/CoreServices.framework/Frameworks/"
             "LaunchServices.framework/Support/lsregister -kill -r -domain local -domain system "
             "-domain user"}};
    }
    if (id == "snapshots") {
        return TaskCommands{true, {"/usr/bin/tmutil thinlocalsnapshots / 999999999999 4"}};
    }
    if (id == "fonts") {
        return TaskCommands{false, {"/usr/bin/atsutil databases -removeUser"}};
    }
    if (id == "quicklook") {
        return TaskCommands{false, {"/usr/bin/qlmanage -r", "/usr/bin/qlmanage -r cache"}};
    }
    // The index path is quoted because it contains a space.
    if (id == "mail" && !mailIndex.empty()) {
        return TaskCommands{false, {"/usr/bin/sqlite3 " + Shell::quote(mailIndex) + " vacuum"}};
    }
    return std::nullopt;
}

} // namespace

std::optional<TaskCommands> otherDesktopCommands(const std::string& id,
                                                 const platform::Environment& environment,
                                                 const std::string& mailIndex) {
    auto commands = written(id, mailIndex);
    // The program is the text before the first space, prefixed with systemLibraryRoot; a line with
    // no space is used whole. The empty-list check is needed because all_of accepts an empty
    // range.
    const bool installed =
        commands && !commands->commands.empty() &&
        std::ranges::all_of(commands->commands, [&](const std::string& command) {
            return isProgram(environment.systemLibraryRoot + command.substr(0, command.find(' ')));
        });
    return installed ? commands : std::nullopt;
}

} // namespace ferrow
