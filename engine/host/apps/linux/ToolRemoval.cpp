/*
 * Uninstalls an application with the tool its origin calls for, returning nothing on success or
 * the reason in the user's words. Per-user Flatpak apps go through flatpak uninstall, while
 * system-wide Flatpak apps go through the administrator helper behind a prompt. A package goes
 * through PackageKit when it is available. Otherwise apt-get simulates the removal,
 * parseRemovalPlan reads the plan, and the removal is refused unless exactly that package would go
 * and nothing would be installed. Bundles and AppImages are not removed here.
 */
#include "core/Text.h"
#include "host/apps/linux/LinuxApps.h"
#include "host/shell/AdminRunner.h"
#include "host/shell/Shell.h"
#include "platform/AdminHelperLocation.h"
#include "platform/Environment.h"
#include "platform/admin/AdminHelperCall.h"
#include "platform/packagekit/PackageKit.h"
#include "platform/process/ProgramSearch.h"

#include <algorithm>

namespace ferrow::linuxapps {
namespace {

// Limits handed to Shell::run, one for apt-get's simulation and one for flatpak's uninstall.
constexpr double simulationTimeout = 120;
constexpr double removalTimeout = 900;

std::string command(const char* name) {
    return platform::Environment::current()->command(name);
}

std::string_view withoutArchitecture(std::string_view package) {
    return package.substr(0, package.find(':'));
}

// Keeps the order of first occurrence and drops repeats, as a simulation may name a package more
// than once.
void addOnce(std::vector<std::string>& names, std::string_view name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        names.emplace_back(name);
    }
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& names) {
    std::string text;
    // For three names, i=1 adds ", " and i=2, the last, adds " and ".
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            text += i + 1 == names.size() ? " and " : ", ";
        }
        text += names[i];
    }
    return text;
}

std::string firstLine(const std::string& text) {
    const auto start = text.find_first_not_of(" \n");
    if (start == std::string::npos) {
        return {};
    }
    // Skips leading spaces and newlines. With no later newline, find gives npos and the rest of
    // the text is kept, so "\n E: x\ny" gives "E: x".
    return text.substr(start, text.find('\n', start) - start);
}

// Removes one package through the administrator helper, behind a prompt that names it.
[[nodiscard]] std::optional<std::string>
removeAsAdministrator(std::string_view kind, const std::string& name, const std::string& summary) {
    // The same shown summary goes into the helper's call and into the prompt, so the prompt names
    // what the helper is told to remove.
    const std::string shown = platform::adminhelper::summary(summary);
    const AdminRunner::ProgramRun run = AdminRunner::runProgram(
        platform::Environment::current()->command(std::string(platform::adminHelperName)),
        platform::adminhelper::arguments(
            {platform::adminhelper::Call::Verb::removePackage, shown, {std::string(kind), name}}),
        {}, shown);
    if (run.failure) {
        return run.failure->description();
    }
    return std::nullopt;
}

// Removes a Debian package through PackageKit: its plan first, refused when it would remove
// anything else, then the removal behind PackageKit's own prompt.
[[nodiscard]] std::optional<std::string> removeWithPackageKit(const std::string& package) {
    namespace packagekit = platform::packagekit;
    if (!platform::adminhelper::isDebianPackageName(package)) {
        return "The package name cannot be handed to the package manager.";
    }
    const std::string_view name = withoutArchitecture(package);
    const auto found = packagekit::installedPackages(std::string(name));
    if (found.kind != packagekit::Outcome::Kind::ok) {
        return "PackageKit could not look up " + package + ": " + found.reason;
    }
    // The package of that name; of the architecture asked for, when one is.
    const std::string architecture =
        name.size() < package.size() ? package.substr(name.size() + 1) : std::string();
    const std::vector<std::string> chosen =
        packagekit::packagesNamed(found.packages, name, architecture);
    if (chosen.empty()) {
        return "PackageKit does not list " + package + " as installed.";
    }
    const auto plan = packagekit::simulateRemoval(chosen);
    if (plan.kind != packagekit::Outcome::Kind::ok) {
        return "PackageKit could not plan the removal of " + package + ": " + plan.reason;
    }
    // Any package in the plan besides those chosen stops the removal before anything is removed.
    const std::vector<std::string> others = packagekit::namesBesides(plan.packages, chosen);
    if (!others.empty()) {
        return "Removing " + package + " would also remove " + listed(others) +
               ", so nothing was removed.";
    }
    const auto removal = packagekit::remove(chosen);
    switch (removal.kind) {
    case packagekit::Outcome::Kind::ok:
        return std::nullopt;
    case packagekit::Outcome::Kind::cancelled:
        // A cancelled prompt reports the same wording as a cancelled administrator run.
        return AdminRunner::Failure::cancelled().description();
    case packagekit::Outcome::Kind::failed:
        break;
    }
    return removal.reason;
}

} // namespace

RemovalPlan parseRemovalPlan(std::string_view simulation, std::string_view package) {
    RemovalPlan plan;
    std::vector<std::string> removed;
    for (const std::string_view line : lines(simulation)) {
        const auto fields = words(line);
        const std::string_view action = fields.empty() ? std::string_view() : fields[0];
        const std::string_view name = fields.size() > 1 ? fields[1] : std::string_view();
        if (action == "Remv" || action == "Purg") {
            // apt-get -s lines begin with the action and then the package name, as in "Remv foo
            // [1.0]". Lines with other actions, or too few words, are ignored.
            addOnce(removed, name);
        } else if (action == "Inst") {
            addOnce(plan.installed, name);
        }
    }
    // The package itself: the name as asked, else the first with that name and an architecture.
    // The same package of any other architecture is another package.
    auto itself = std::find(removed.begin(), removed.end(), package);
    // For package "foo" with removals "foo:amd64" and "bar", no exact match is found. "foo:amd64"
    // is taken by its base name, and alsoRemoved is left as "bar".
    if (itself == removed.end()) {
        itself = std::find_if(removed.begin(), removed.end(), [&](const std::string& name) {
            return withoutArchitecture(name) == withoutArchitecture(package);
        });
    }
    if (itself != removed.end()) {
        plan.removesPackage = true;
        removed.erase(itself);
    }
    plan.alsoRemoved = std::move(removed);
    return plan;
}

std::optional<std::string> packageRemovalRefusal(const std::string& package) {
    if (!platform::adminhelper::isDebianPackageName(package)) {
        return "The package name cannot be handed to the package manager.";
    }
    // A dry run only: -s makes apt-get report the steps without changing the system.
    const auto plan = Shell::run(command("apt-get"), {"-s", "remove", package}, simulationTimeout);
    if (!plan.succeeded()) {
        // Only the first non-blank line of stderr is shown, or none when stderr is blank.
        const std::string reason = firstLine(plan.err);
        return "The package manager could not plan the removal of " + package +
               (reason.empty() ? "." : ": " + reason);
    }
    const RemovalPlan steps = parseRemovalPlan(plan.out, package);
    // Checked in order: other removals, then installs, then whether the package itself goes.
    // Returning nothing means the removal may go ahead.
    if (!steps.alsoRemoved.empty()) {
        return "Removing " + package + " would also remove " + listed(steps.alsoRemoved) +
               ", so nothing was removed.";
    }
    if (!steps.installed.empty()) {
        return "Removing " + package + " would install " + listed(steps.installed) +
               ", so nothing was removed.";
    }
    if (!steps.removesPackage) {
        return "The package manager would not remove " + package + ".";
    }
    return std::nullopt;
}

std::optional<std::string> uninstallWithTool(const InstalledApp& app) {
    using Origin = InstalledApp::Origin;
    switch (app.origin) {
    case Origin::flatpakUser: {
        // The identifier goes on flatpak's command line, so it must be a plain name that cannot be
        // read as an option.
        if (!isSafeToolName(app.bundleID)) {
            return "The application's identifier cannot be handed to Flatpak.";
        }
        if (!platform::installedCommand("flatpak")) {
            return "Flatpak is not installed, so " + app.name +
                   " was not uninstalled. Install flatpak, then try again.";
        }
        const auto output =
            Shell::run(command("flatpak"),
                       {"uninstall", "--user", "--noninteractive", app.bundleID}, removalTimeout);
        if (output.succeeded()) {
            return std::nullopt;
        }
        const std::string reason = firstLine(output.err);
        return reason.empty() ? "Flatpak could not remove the application." : reason;
    }
    case Origin::flatpakSystem:
        if (!platform::adminhelper::isFlatpakApplicationID(app.bundleID)) {
            return "The application's identifier cannot be handed to Flatpak.";
        }
        return removeAsAdministrator(platform::adminhelper::flatpakApplication, app.bundleID,
                                     "Remove " + app.name + " for all users (" + app.bundleID +
                                         ")");
    case Origin::package:
        // When PackageKit is available it plans and removes on its own, and neither the apt-get
        // check nor the helper is used.
        if (platform::packagekit::isAvailable()) {
            return removeWithPackageKit(app.package);
        }
        if (auto refusal = packageRemovalRefusal(app.package)) {
            return refusal;
        }
        // dpkg removes exactly the one package and refuses when another still needs it, so the
        // removal cannot take more than the plan just checked, even if the system changed since.
        return removeAsAdministrator(platform::adminhelper::debianPackage, app.package,
                                     "Remove " + app.name + " (package " + app.package + ")");
    case Origin::bundle:
    case Origin::appImage:
        break;
    }
    // Bundles and AppImages reach this refusal.
    return "This application is not removed with a tool.";
}

} // namespace ferrow::linuxapps
