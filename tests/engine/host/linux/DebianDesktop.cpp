/*
 * Builds a small Debian system under a temporary root and points the process environment into it
 * for the object's life. The constructor seeds dpkg's database. addPackage and addFlatpak then
 * write files in the layouts that the Linux app code reads, with dpkg paths recorded as if the
 * root were "/". writeEntry and writeUnit only format files, so they need no object.
 */
#include "DebianDesktop.h"

#include <sys/stat.h>
#include <unistd.h>

namespace ferrow::testsupport {
namespace {

// Writes a two-line shell script that exits 0 and sets mode 0755, so a search of the program
// folders finds a runnable file.
void makeExecutable(const std::string& path) {
    writeFile(path, "#!/bin/sh\nexit 0\n");
    ::chmod(path.c_str(), 0755);
}

// Creates the link's parent folders first. symlink fails if the path already exists, so adding the
// same Flatpak twice to one installation throws here.
void link(const std::string& target, const std::string& path) {
    makeDirs(path.substr(0, path.rfind('/')));
    if (::symlink(target.c_str(), path.c_str()) != 0) {
        throw std::runtime_error("cannot link " + path);
    }
}

} // namespace

// commands_ is built before this body runs, so the environment copied here already holds the fake
// commands in its table. The overrides below keep that table and redirect the data, config,
// Flatpak, dpkg, systemd and program folders into root_; scope_ then installs the result.
DebianDesktop::DebianDesktop() : commands_({"flatpak", "dpkg", "apt-get"}) {
    platform::Environment environment = *platform::Environment::current();
    environment.dataDirs = {root_ / "usr/local/share", root_ / "usr/share"};
    environment.configDirs = {root_ / "etc/xdg"};
    environment.flatpakSystemInstallation = root_ / "var/lib/flatpak";
    environment.dpkgDatabase = root_ / "var/lib/dpkg";
    environment.systemUnitFolders = {root_ / "etc/systemd/system", root_ / "lib/systemd/system"};
    environment.programFolders = {home(".local/bin"), root_ / "usr/bin"};
    scope_ = std::make_unique<platform::ScopedEnvironment>(std::move(environment));
    // The info folder exists even before any package is added. The status file starts with one
    // paragraph ending in a blank line, so addPackage can append whole paragraphs after it.
    makeDirs(root_ / "var/lib/dpkg/info");
    writeFile(root_ / "var/lib/dpkg/status",
              "Package: base-files\nStatus: install ok installed\nVersion: 12.4\n"
              "Installed-Size: 341\n\n");
}

// The home comes from the environment in effect, not from root_, so home paths lie outside the
// system tree.
std::string DebianDesktop::home(const std::string& relative) const {
    return platform::Environment::current()->home + "/" + relative;
}

std::string DebianDesktop::addFlatpak(bool user, const std::string& id, const std::string& name,
                                      const std::string& version, const std::string& command) {
    const std::string installation =
        user ? home(".local/share/flatpak") : root_ / "var/lib/flatpak";
    const std::string app = installation + "/app/" + id;
    // The deployment sits at app/<id>/x86_64/stable/<commit folder>. Both links below use relative
    // targets, so active resolves to that folder and current to x86_64/stable, wherever the
    // temporary tree is.
    const std::string deploy = app + "/x86_64/stable/5f1e0c2a9b";
    writeFile(deploy + "/metadata", "[Application]\nname=" + id +
                                        "\nruntime=org.gnome.Platform/x86_64/45\ncommand=" +
                                        command + "\n\n[Context]\nshared=network;ipc;\n");
    writeEntry(deploy + "/export/share/applications/" + id + ".desktop",
               "Name=" + name + "\nExec=" + command + " %U\n");
    writeFile(deploy + "/files/share/metainfo/" + id + ".metainfo.xml",
              "<?xml version=\"1.0\"?>\n<component type=\"desktop-application\">\n  <id>" + id +
                  "</id>\n  <releases>\n    <release version=\"" + version +
                  "\" date=\"2024-03-01\"/>\n    <release version=\"0.9\" date=\"2023-01-01\"/>\n"
                  "  </releases>\n</component>\n");
    writeFileOfSize(deploy + "/files/bin/" + command, 40000);
    link("5f1e0c2a9b", app + "/x86_64/stable/active");
    link("x86_64/stable", app + "/current");
    return app;
}

std::string DebianDesktop::addPackage(const std::string& package, const std::string& version,
                                      std::int64_t installedKiB, const std::string& desktopID,
                                      const std::string& name, const std::string& program,
                                      const std::string& fields) {
    // The entry is kept as the absolute path dpkg would record. substr(1) drops the leading slash
    // so that root_ / places the file under the temporary root, and that placed path is what is
    // returned.
    const std::string entry = "/usr/share/applications/" + desktopID + ".desktop";
    writeEntry(root_ / entry.substr(1), "Name=" + name + "\nExec=" + program + " %F\n");
    makeExecutable(root_ / ("usr/bin/" + program));
    // The .list names every folder from "/." downward, then the program and the entry, one path
    // per line.
    writeFile(root_ / ("var/lib/dpkg/info/" + package + ".list"),
              "/.\n/usr\n/usr/bin\n/usr/bin/" + program +
                  "\n/usr/share\n/usr/share/applications\n" + entry + "\n");
    // The status file is read and rewritten whole to append one paragraph. fields goes after the
    // description and before the closing blank line: with "Essential: yes\n" the tail is "
    // more\nEssential: yes\n\n", and with no fields it is " more\n\n".
    const std::string status = readFile(root_ / "var/lib/dpkg/status");
    writeFile(root_ / "var/lib/dpkg/status",
              status + "Package: " + package +
                  "\nStatus: install ok installed\nPriority: optional\nInstalled-Size: " +
                  std::to_string(installedKiB) + "\nArchitecture: amd64\nVersion: " + version +
                  "\nDescription: " + name + "\n long description\n .\n more\n" + fields + "\n");
    return root_ / entry.substr(1);
}

// Prepends the group header and Type=Application. body supplies the remaining keys, each ending in
// its own newline.
void DebianDesktop::writeEntry(const std::string& path, const std::string& body) {
    writeFile(path, "[Desktop Entry]\nType=Application\n" + body);
}

// extraService lands in the [Service] section right after ExecStart. A blank line then ends that
// section before [Install].
void DebianDesktop::writeUnit(const std::string& path, const std::string& execStart,
                              const std::string& extraService) {
    writeFile(path, "[Unit]\nDescription=Test unit\n\n[Service]\nExecStart=" + execStart + "\n" +
                        extraService + "\n[Install]\nWantedBy=default.target\n");
}

} // namespace ferrow::testsupport
