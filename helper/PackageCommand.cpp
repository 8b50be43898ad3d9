#include "PackageCommand.h"

#include "RemoveCommand.h"

#include "platform/admin/AdminHelperCall.h"
#include "platform/process/ChildProcess.h"

#include <cstdio>
#include <vector>

namespace brimvale::helper {
namespace {

constexpr const char* dpkg = "/usr/bin/dpkg";
constexpr const char* flatpak = "/usr/bin/flatpak";
constexpr double removalTimeout = 900;

} // namespace

int removePackage(const std::string& kind, const std::string& name) {
    namespace adminhelper = ferrow::platform::adminhelper;
    const bool debian = kind == adminhelper::debianPackage;
    const std::vector<std::string> arguments =
        debian ? std::vector<std::string>{"--remove", name}
               : std::vector<std::string>{"uninstall", "--system", "--noninteractive", name};
    const ferrow::platform::ChildResult child =
        ferrow::platform::runChild(debian ? dpkg : flatpak, arguments, removalTimeout);
    std::fwrite(child.out.data(), 1, child.out.size(), stdout);
    std::fwrite(child.err.data(), 1, child.err.size(), stderr);
    return child.status == 0 ? removedStatus : someFailedStatus;
}

} // namespace brimvale::helper
