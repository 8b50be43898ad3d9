#pragma once

#include "FakeCommands.h"
#include "platform/Environment.h"
#include "support/TempDir.h"

#include <cstdint>
#include <string>

namespace ferrow::testsupport {

// A Debian desktop user's machine in miniature: the test home (XDG folders, ~/.var/app,
// ~/Applications, ~/.config/autostart, ~/.config/systemd/user) and a system tree standing for "/"
// (/usr/share/applications, /var/lib/dpkg, /var/lib/flatpak, /etc/xdg/autostart, the systemd unit
// folders), with fake "flatpak", "dpkg" and "apt-get" commands that record their calls. The
// environment points at all of it while the object lives.
class DebianDesktop {
public:
    DebianDesktop();

    std::string home(const std::string& relative) const;
    std::string system(const std::string& relative) const { return root_ / relative; }
    FakeCommands& commands() { return commands_; }

    // A Flatpak application deployed the way flatpak lays it out (current -> arch/branch,
    // active -> commit), with metadata, an exported desktop entry, a metainfo release and its
    // command. `user` picks ~/.local/share/flatpak, else /var/lib/flatpak.
    std::string addFlatpak(bool user, const std::string& id, const std::string& name,
                           const std::string& version, const std::string& command);
    // A package in dpkg's database ("status" paragraph and "info/<package>.list") owning a desktop
    // entry in /usr/share/applications and a program in /usr/bin; `fields` ("Essential: yes\n")
    // are added to its paragraph after its own.
    std::string addPackage(const std::string& package, const std::string& version,
                           std::int64_t installedKiB, const std::string& desktopID,
                           const std::string& name, const std::string& program,
                           const std::string& fields = {});
    // A desktop entry file with the given body below "[Desktop Entry]".
    static void writeEntry(const std::string& path, const std::string& body);
    // A service unit with the given ExecStart.
    static void writeUnit(const std::string& path, const std::string& execStart,
                          const std::string& extraService = {});

private:
    TempDir root_;
    FakeCommands commands_;
    std::unique_ptr<platform::ScopedEnvironment> scope_;
};

} // namespace ferrow::testsupport
