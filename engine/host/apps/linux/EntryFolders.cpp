/*
 * Lists the folders desktop entries are read from: the user's data home's "applications" when a
 * data home is set, then each system data folder's in the environment's order.
 */
#include "host/apps/linux/EntryFolders.h"

#include "core/Paths.h"
#include "platform/Environment.h"

namespace ferrow::linuxapps {

std::vector<std::string> applicationEntryFolders() {
    const auto environment = platform::Environment::current();
    std::vector<std::string> folders;
    if (!environment->dataHome.empty()) {
        folders.push_back(paths::appending(environment->dataHome, "applications"));
    }
    for (const std::string& data : environment->dataDirs) {
        folders.push_back(paths::appending(data, "applications"));
    }
    return folders;
}

} // namespace ferrow::linuxapps
