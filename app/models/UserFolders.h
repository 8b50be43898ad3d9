#pragma once

#include <string>
#include <vector>

// The user's folders as the application was started with them, for the screens that name or
// open them.
namespace brimvale::userfolders {

// The home folder.
std::string home();
// The Pictures folder, which holds the photo library.
std::string pictures();
// The folders of the mounted volumes; none when the platform cannot list them. Reads the mount
// table and asks each volume whether it is ready.
std::vector<std::string> mountedVolumes();

} // namespace brimvale::userfolders
