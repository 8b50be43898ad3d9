#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace brimvale {

// The desktop's own startup-applications settings: the program and its arguments.
struct StartupTool {
    QString program;
    QStringList arguments;

    bool operator==(const StartupTool&) const = default;
};

// The first startup-applications tool installed, in this order: GNOME's
// gnome-session-properties, KDE's autostart module (kcmshell6, then kcmshell5), Xfce's
// xfce4-session-settings, LXDE's lxsession-default-apps. Looked up in `searchPaths`, or in PATH
// when empty; none when no desktop tool is installed.
std::optional<StartupTool> findStartupTool(const QStringList& searchPaths = {});

// Starts the tool on its own, without waiting for it; false when it could not be started.
[[nodiscard]] bool openStartupTool(const StartupTool& tool);

} // namespace brimvale
