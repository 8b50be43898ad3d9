#include "core/Text.h"
#include "host/apps/linux/LinuxApps.h"
#include "host/shell/AdminRunner.h"
#include "host/shell/Shell.h"
#include "platform/Environment.h"

namespace ferrow::linuxapps {
namespace {

constexpr double simulationTimeout = 120;
constexpr double removalTimeout = 900;

std::string command(const char* name) {
    return platform::Environment::current()->command(name);
}

std::string withoutArchitecture(const std::string& package) {
    return package.substr(0, package.find(':'));
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& names) {
    std::string text;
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
    return text.substr(start, text.find('\n', start) - start);
}

[[nodiscard]] std::optional<std::string> runAsAdministrator(const std::vector<std::string>& words,
                                                            const std::string& prompt) {
    std::string line;
    for (const std::string& word : words) {
        line += (line.empty() ? "" : " ") + Shell::quote(word);
    }
    try {
        AdminRunner::run({line}, prompt);
    } catch (const AdminRunner::Failure& failure) {
        return failure.description();
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> packageRemovalRefusal(const std::string& package) {
    if (!isSafeToolName(package)) {
        return "The package name cannot be handed to the package manager.";
    }
    const auto plan = Shell::run(command("apt-get"), {"-s", "remove", package}, simulationTimeout);
    if (!plan.succeeded()) {
        const std::string reason = firstLine(plan.err);
        return "The package manager could not plan the removal of " + package +
               (reason.empty() ? "." : ": " + reason);
    }
    bool removesIt = false;
    std::vector<std::string> removed;
    std::vector<std::string> installed;
    for (const std::string_view line : lines(plan.out)) {
        const auto fields = words(line);
        const std::string_view action = fields.empty() ? std::string_view() : fields[0];
        const std::string name(fields.size() > 1 ? fields[1] : std::string_view());
        if (action != "Remv" && action != "Purg" && action != "Inst") {
            continue;
        }
        if (action != "Inst" && withoutArchitecture(name) == withoutArchitecture(package)) {
            removesIt = true;
        } else {
            (action == "Inst" ? installed : removed).push_back(name);
        }
    }
    if (!removed.empty()) {
        return "Removing " + package + " would also remove " + listed(removed) +
               ", so nothing was removed.";
    }
    if (!installed.empty()) {
        return "Removing " + package + " would install " + listed(installed) +
               ", so nothing was removed.";
    }
    if (!removesIt) {
        return "The package manager would not remove " + package + ".";
    }
    return std::nullopt;
}

std::optional<std::string> uninstallWithTool(const InstalledApp& app) {
    using Origin = InstalledApp::Origin;
    switch (app.origin) {
    case Origin::flatpakUser: {
        if (!isSafeToolName(app.bundleID)) {
            return "The application's identifier cannot be handed to Flatpak.";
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
        if (!isSafeToolName(app.bundleID)) {
            return "The application's identifier cannot be handed to Flatpak.";
        }
        return runAsAdministrator(
            {command("flatpak"), "uninstall", "--system", "--noninteractive", app.bundleID},
            "Brimvale needs your password to remove " + app.name + " for all users.");
    case Origin::package:
        if (auto refusal = packageRemovalRefusal(app.package)) {
            return refusal;
        }
        // dpkg removes exactly the one package and refuses when another still needs it, so the
        // removal cannot take more than the plan just checked, even if the system changed since.
        return runAsAdministrator({command("dpkg"), "--remove", app.package},
                                  "Brimvale needs your password to remove " + app.name + ".");
    case Origin::bundle:
    case Origin::appImage:
        break;
    }
    return "This application is not removed with a tool.";
}

} // namespace ferrow::linuxapps
