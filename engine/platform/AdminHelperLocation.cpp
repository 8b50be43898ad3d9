/*
 * Finds the administrator helper program. It first looks for an executable file of that name in
 * the running program's own folder, found through /proc/self/exe, and otherwise uses the libexec
 * folder fixed at build time. The two-argument overload takes both folders as arguments, so it can
 * be called without the process's own location. The reason check only tests that the chosen path
 * is an executable regular file.
 */
#include "platform/AdminHelperLocation.h"

#include <array>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#ifndef BRIMVALE_LIBEXECDIR
#error "BRIMVALE_LIBEXECDIR names the installed libexec folder"
#endif

namespace ferrow::platform {
namespace {

// The folder of the running program's file, or nothing when the kernel does not say.
std::optional<std::string> programFolder() {
    std::array<char, 4096> buffer{};
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // A length that fills the buffer may mean the path was cut off, since readlink adds no
    // terminator, so the folder counts as unknown.
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) {
        return std::nullopt;
    }
    const std::string program(buffer.data(), static_cast<std::size_t>(length));
    const std::size_t slash = program.rfind('/');
    if (slash == std::string::npos) {
        return std::nullopt;
    }
    // A program directly under the root, such as /x, gives "/" rather than an empty folder.
    return program.substr(0, slash == 0 ? 1 : slash);
}

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

} // namespace

std::string adminHelperLocation() {
    return adminHelperLocation(programFolder().value_or(std::string()), BRIMVALE_LIBEXECDIR);
}

std::string adminHelperLocation(const std::string& programFolder,
                                const std::string& libexecFolder) {
    if (!programFolder.empty()) {
        std::string beside =
            programFolder + (programFolder == "/" ? "" : "/") + std::string(adminHelperName);
        if (isExecutableFile(beside)) {
            return beside;
        }
    }
    return libexecFolder + "/" + std::string(adminHelperName);
}

std::optional<std::string> adminHelperUnavailableReason(const std::string& helper) {
    if (isExecutableFile(helper)) {
        return std::nullopt;
    }
    return "Administrator actions need Brimvale installed for the whole system (the package, or "
           "sudo cmake --install to /usr/local).";
}

} // namespace ferrow::platform
