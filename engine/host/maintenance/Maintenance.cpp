/*
 * Builds the maintenance list and runs it. tasks() walks the fixed table, takes each row's Linux
 * commands, replaces them with the other desktop's commands whenever every program of those is
 * installed, drops rows with neither, and then marks administrator tasks when no prompt can be
 * raised. run() refuses "mail" while the mail bundle is running and runs the plain tasks one by
 * one through the shell. It then hands all administrator task ids to the helper in one call behind
 * one prompt, and maps the helper's answers back to one result per id. mailEnvelopeIndex() finds
 * the "V" folder with the highest number through numericCompare.
 */
#include "host/maintenance/Maintenance.h"

#include "core/Paths.h"
#include "host/apps/AppText.h"
#include "host/maintenance/LinuxMaintenance.h"
#include "host/maintenance/OtherDesktopCommands.h"
#include "host/running/RunningApplications.h"
#include "host/shell/Shell.h"
#include "platform/AdminHelperLocation.h"
#include "platform/Environment.h"
#include "platform/admin/AdminHelperCall.h"
#include "platform/admin/AdminRemovalProtocol.h"

#include <algorithm>
#include <string_view>
#include <sys/stat.h>

namespace ferrow {
namespace {

// The limit given to Shell::run for each plain command line; administrator tasks go through the
// helper and do not use it.
constexpr double commandTimeout = 300;

// A task as the table describes it; its commands and whether it needs the administrator are
// filled in by the desktop that runs it.
MaintenanceTask row(std::string id, std::string title, std::string symbol, bool recommended,
                    std::string explanation) {
    // needsAdmin stays false and commands and unavailable stay empty here; tasks() fills the first
    // two from the command set that wins.
    MaintenanceTask task;
    task.id = std::move(id);
    task.title = std::move(title);
    task.explanation = std::move(explanation);
    task.symbol = std::move(symbol);
    task.recommended = recommended;
    return task;
}

// The tasks in the order they are listed; the "mail" row only while Mail's index exists.
std::vector<MaintenanceTask> taskTable(bool withMail) {
    // Listed order is kept by tasks(), which only drops rows that have no commands.
    std::vector<MaintenanceTask> table{
        row("dns", "Flush DNS cache", "network", true,
            "Fixes sites that don't load after a network or DNS change."),
        row("purge", "Free memory the system can free", "memorychip", false,
            "Clears inactive file cache in RAM. The effect is short-lived; the system refills it "
            "as you work."),
        row("spotlight", "Reindex search", "magnifyingglass", false,
            "Rebuilds the search index when search misses files. Indexing runs for a while "
            "afterwards."),
        row("launchservices", "Rebuild app and file type lists", "arrow.triangle.2.circlepath",
            true, "Fixes duplicate entries in \u201cOpen With\u201d and wrong default apps."),
        row("snapshots", "Thin Time Machine local snapshots", "clock.arrow.circlepath", true,
            "Removes local snapshots that hold space shown as \u201cpurgeable\u201d. Backups on "
            "your drive are not affected."),
        row("fonts", "Clear font caches", "textformat", false,
            "Fixes garbled or missing fonts. Log out afterwards for it to take effect."),
        row("quicklook", "Reset Quick Look", "eye", true,
            "Fixes blank or outdated previews and thumbnails in the file manager."),
    };
    // tasks() passes true only when mailEnvelopeIndex() found the index file.
    if (withMail) {
        table.push_back(row("mail", "Speed up Mail", "envelope", false,
                            "Compacts Mail's message index. Quit Mail first. Needs Full Disk "
                            "Access."));
    }
    return table;
}

// stat follows links, so a link to a regular file counts; a missing path or a directory gives
// false.
bool isRegularFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Compares names with runs of digits taken as numbers ("V9" before "V10"), independent of the
// locale.
int numericCompare(std::string_view a, std::string_view b) {
    // Separate indexes, because digit runs of different lengths move the two names forward by
    // different amounts.
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // Both at a digit: each whole run is compared as a number. Example: "V9" and "V10" match
        // on 'V', then runs "9" and "10" have sizes 1 and 2, so the result is -1.
        if (isDigit(a[i]) && isDigit(b[j])) {
            const std::size_t startA = i, startB = j;
            while (i < a.size() && isDigit(a[i])) {
                ++i;
            }
            while (j < b.size() && isDigit(b[j])) {
                ++j;
            }
            std::string_view runA = a.substr(startA, i - startA);
            std::string_view runB = b.substr(startB, j - startB);
            // Leading zeros are dropped, so "007" and "7" compare equal. An all-zero run gets npos
            // from find_first_not_of, which is clamped to the run's size, so the run empties and
            // equals any other zero run.
            runA.remove_prefix(std::min(runA.find_first_not_of('0'), runA.size()));
            runB.remove_prefix(std::min(runB.find_first_not_of('0'), runB.size()));
            // Without leading zeros the longer run is the larger number, and runs of equal length
            // compare correctly as text.
            if (runA.size() != runB.size()) {
                return runA.size() < runB.size() ? -1 : 1;
            }
            if (const int order = runA.compare(runB); order != 0) {
                return order;
            }
            continue;
        }
        // Other characters, including a digit against a non-digit, compare as unsigned bytes, so
        // bytes above 127 sort after ASCII.
        if (a[i] != b[j]) {
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
        }
        ++i;
        ++j;
    }
    // When one name runs out, the one with less left sorts first. "V1" and "V1a" end with
    // remainders 0 and 1, giving -1; "V007" and "V7" give 0.
    return (a.size() - i) == (b.size() - j) ? 0 : (a.size() - i) < (b.size() - j) ? -1 : 1;
}

// The message goes in the failure alternative of the result's variant.
MaintenanceResult failed(std::string message) {
    return {AdminRunner::Failure::failed(std::move(message))};
}

// Marks the administrator tasks that cannot ask for the password here, so that they are shown
// with the reason and never checked in advance.
std::vector<MaintenanceTask> withAdministratorReach(std::vector<MaintenanceTask> tasks) {
    // No reason means a prompt can be raised, and the list is returned untouched.
    const auto reason = AdminRunner::unavailableReason();
    if (!reason) {
        return tasks;
    }
    for (MaintenanceTask& task : tasks) {
        // Only administrator tasks are marked; clearing recommended keeps them from being
        // preselected.
        if (task.needsAdmin) {
            task.unavailable = *reason;
            task.recommended = false;
        }
    }
    return tasks;
}

MaintenanceResult runPlain(const MaintenanceTask& task) {
    // The shell is looked up in the environment's command table on every call.
    const std::string shell = platform::Environment::current()->command("sh");
    std::string output;
    std::optional<std::string> firstError;
    // Every command line runs even after one fails, and the output of each one is appended in
    // order.
    for (const auto& command : task.commands) {
        const Shell::Output result = Shell::run(shell, {"-c", command}, commandTimeout);
        // Only the first failing command's error text is kept. On failure all collected output is
        // dropped, and empty error text becomes a general message.
        if (result.status != 0 && !firstError) {
            firstError = result.err;
        }
        output += result.out;
    }
    if (firstError) {
        return failed(firstError->empty() ? "The command failed." : *firstError);
    }
    return {std::move(output)};
}

} // namespace

std::optional<std::string> Maintenance::mailEnvelopeIndex() {
    const std::string mail =
        paths::appending(platform::Environment::current()->home, "Library/Mail");
    std::vector<std::string> versions;
    // Only entries starting with 'V' count; with none, there is no index.
    for (auto& name : apptext::entryNames(mail)) {
        if (name.starts_with('V')) {
            versions.push_back(std::move(name));
        }
    }
    if (versions.empty()) {
        return std::nullopt;
    }
    // Ascending order, so back() is the highest; for "V2", "V10", "V9" it is "V10". Only that
    // folder is checked, and a lower one holding the file is not used.
    std::stable_sort(
        versions.begin(), versions.end(),
        [](const std::string& a, const std::string& b) { return numericCompare(a, b) < 0; });
    const std::string index = mail + "/" + versions.back() + "/MailData/Envelope Index";
    return isRegularFile(index) ? std::optional(index) : std::nullopt;
}

std::vector<MaintenanceTask> Maintenance::tasks() {
    const platform::Environment& environment = *platform::Environment::current();
    // A missing index becomes an empty path, which leaves out the mail row and makes
    // otherDesktopCommands answer nothing for "mail".
    const std::string mailIndex = mailEnvelopeIndex().value_or(std::string());
    std::vector<MaintenanceTask> offered;
    for (MaintenanceTask& task : taskTable(!mailIndex.empty())) {
        // Linux commands come first. The other set replaces them whenever all its programs exist,
        // even when Linux commands were found.
        auto commands = linuxCommands(task.id, environment);
        // A stand-in for "/" holding the programs the table was first written for runs those
        // as written, in place of the Linux commands.
        if (auto written = otherDesktopCommands(task.id, environment, mailIndex)) {
            commands = std::move(written);
        }
        if (!commands) {
            continue; // nothing here can run it
        }
        // needsAdmin comes from the winning set, so the same id can need the administrator on one
        // system and not on another.
        task.needsAdmin = commands->needsAdmin;
        task.commands = std::move(commands->commands);
        offered.push_back(std::move(task));
    }
    return withAdministratorReach(std::move(offered));
}

std::map<std::string, MaintenanceResult>
Maintenance::run(const std::vector<MaintenanceTask>& tasks) {
    std::map<std::string, MaintenanceResult> results;
    // When the mail task is refused, every task with the id "mail" is kept out of pending, because
    // the check below is by id.
    const auto mail = std::find_if(tasks.begin(), tasks.end(),
                                   [](const MaintenanceTask& task) { return task.id == "mail"; });
    if (mail != tasks.end() && isBundleRunning("com.apple.mail")) {
        results.emplace("mail", failed("Quit Mail, then run this again."));
    }
    std::vector<const MaintenanceTask*> pending;
    for (const auto& task : tasks) {
        // Tasks with the same id all run, and results keyed by id keep the last one.
        if (!results.contains(task.id)) {
            pending.push_back(&task);
        }
    }
    std::vector<const MaintenanceTask*> adminTasks;
    for (const MaintenanceTask* task : pending) {
        if (task->needsAdmin) {
            adminTasks.push_back(task);
        } else {
            // Plain tasks finish before the administrator prompt appears, in the order given.
            results.insert_or_assign(task->id, runPlain(*task));
        }
    }
    // No administrator task means the helper is never started and no prompt is shown.
    if (adminTasks.empty()) {
        return results;
    }
    // The helper runs the tasks of its own table by id, behind one prompt naming them, and
    // answers for each; it refuses the whole call for an id it does not know.
    std::vector<std::string> ids;
    std::vector<std::string> titles;
    for (const MaintenanceTask* task : adminTasks) {
        // Ids are deduplicated in first-seen order, each with the title of its first task.
        if (std::find(ids.begin(), ids.end(), task->id) == ids.end()) {
            ids.push_back(task->id);
            titles.push_back(task->title);
        }
    }
    std::string summary;
    // Titles are joined as "A", "A and B", or "A, B and C": index 0 adds the title alone, later
    // ones get ", " and the last gets " and ".
    for (std::size_t i = 0; i < titles.size(); ++i) {
        summary += i == 0 ? titles[i] : (i + 1 == titles.size() ? " and " : ", ") + titles[i];
    }
    // The same prompt text goes into the helper's arguments and to runProgram for the password
    // dialog.
    const std::string prompt = platform::adminhelper::summary(summary);
    const AdminRunner::ProgramRun run = AdminRunner::runProgram(
        platform::Environment::current()->command(std::string(platform::adminHelperName)),
        platform::adminhelper::arguments(
            {platform::adminhelper::Call::Verb::runTasks, prompt, ids}),
        {}, prompt);
    std::map<std::string, std::optional<std::string>> answers;
    // Each answer's path field carries a task id. A later answer for the same id replaces an
    // earlier one, and an empty failure means success.
    for (platform::adminremoval::Result& answer : platform::adminremoval::results(run.output)) {
        answers.insert_or_assign(std::move(answer.path), std::move(answer.failure));
    }
    for (const std::string& id : ids) {
        const auto answer = answers.find(id);
        if (answer == answers.end()) {
            // No answer of its own: the helper's end decides (a dismissed prompt, a refused call,
            // or every task done).
            results.insert_or_assign(id, run.failure ? MaintenanceResult{*run.failure}
                                                     : MaintenanceResult{std::string()});
        } else if (answer->second) {
            // The helper's own message for this id becomes the failure, apart from run.failure.
            results.insert_or_assign(id, failed(*answer->second));
        } else {
            results.insert_or_assign(id, MaintenanceResult{std::string()});
        }
    }
    return results;
}

} // namespace ferrow
