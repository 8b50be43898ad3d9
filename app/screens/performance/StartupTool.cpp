/*
 * Finds the first desktop's startup-applications settings program on the search path and starts it
 * detached.
 */
#include "screens/performance/StartupTool.h"

#include <QProcess>
#include <QStandardPaths>

#include <array>

namespace brimvale {

std::optional<StartupTool> findStartupTool(const QStringList& searchPaths) {
    struct Candidate {
        const char* program;
        const char* argument;
    };
    static constexpr std::array<Candidate, 5> candidates{{
        {"gnome-session-properties", nullptr},
        {"kcmshell6", "autostart"},
        {"kcmshell5", "autostart"},
        {"xfce4-session-settings", nullptr},
        {"lxsession-default-apps", nullptr},
    }};
    // The first program found wins, so a system with several desktops gets the earliest one in the
    // list.
    for (const Candidate& candidate : candidates) {
        const QString found =
            QStandardPaths::findExecutable(QString::fromLatin1(candidate.program), searchPaths);
        if (found.isEmpty()) {
            continue;
        }
        StartupTool tool{found, {}};
        // Only the KDE entries carry an argument, naming the module to open.
        if (candidate.argument != nullptr) {
            tool.arguments.append(QString::fromLatin1(candidate.argument));
        }
        return tool;
    }
    return std::nullopt;
}

bool openStartupTool(const StartupTool& tool) {
    return QProcess::startDetached(tool.program, tool.arguments);
}

} // namespace brimvale
