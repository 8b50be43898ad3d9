// Desktop entries as the running-applications list reads them: the entry named by an application
// scope's cgroup path. Parts: the entry's contents, then optionally a cgroup path whose scope
// name is read too. The same contents go through the key-file reader of autostart entries,
// packaged applications' entries and systemd units, in both syntaxes, with their command lines;
// switching an entry's "Hidden" must read back as written.
#include "host/running/RunningApplications.h"
#include "platform/desktop/KeyFile.h"
#include "support/FuzzInput.h"
#include "support/ScratchTree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto files = fuzz::parts(fuzz::text(data, size), 2);
    fuzz::ScratchTree::shared().put("home/.local/share/applications/org.example.Fuzz.desktop",
                                    files[0]);
    ferrow::desktopScopeApp("/user.slice/user-1000.slice/user@1000.service/app.slice/"
                            "app-gnome-org.example.Fuzz-4242.scope");
    if (files.size() > 1) {
        ferrow::desktopScopeApp(files[1]);
    }

    using ferrow::platform::KeyFile;
    for (const auto syntax : {KeyFile::Syntax::desktopEntry, KeyFile::Syntax::unitFile}) {
        const KeyFile file = KeyFile::parse(files[0], syntax);
        for (const KeyFile::Entry& entry : file.entries()) {
            ferrow::platform::commandProgram(entry.value);
            ferrow::platform::desktopUnescaped(entry.value);
        }
    }
    const std::string switched =
        ferrow::platform::withKey(files[0], "Desktop Entry", "Hidden", "true");
    if (KeyFile::parse(switched, KeyFile::Syntax::desktopEntry).value("Desktop Entry", "Hidden") !=
        "true") {
        __builtin_trap();
    }
    return 0;
}
