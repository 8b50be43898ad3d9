// Desktop entries as the running-applications list reads them: the entry named by an application
// scope's cgroup path. Parts: the entry's contents, then optionally a cgroup path whose scope
// name is read too.
#include "host/running/RunningApplications.h"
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
    return 0;
}
