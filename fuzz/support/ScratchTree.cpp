/*
 * Owns the fuzzing process's scratch folder and routes the current Environment into it. shared()
 * makes one tree with mkdtemp on first use; its destructor removes that tree at normal exit. put
 * and putTree write the files an input describes below the root. useScratchEnvironment, called
 * from LLVMFuzzerInitialize, points every Environment root into the tree and installs that
 * environment as current.
 */
#include "support/ScratchTree.h"

#include "platform/Environment.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace fuzz {

namespace {

// Memory-backed when the system has /dev/shm: the readers run many times a second, and a disk
// makes them forty times slower.
std::filesystem::path scratchParent() {
    // A set TMPDIR takes precedence. /dev/shm needs write and search permission for a folder to be
    // made in it.
    if (std::getenv("TMPDIR") == nullptr && ::access("/dev/shm", W_OK | X_OK) == 0) {
        return "/dev/shm";
    }
    return std::filesystem::temp_directory_path();
}

} // namespace

ScratchTree::ScratchTree() {
    // mkdtemp rewrites the six X's in place, hence `pattern.data()`. No input can run without the
    // folder, so a failure aborts.
    std::string pattern = scratchParent() / "brimvale-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    root_ = pattern;
}

ScratchTree::~ScratchTree() {
    std::error_code ignored;
    // The error_code overload does not throw, so a failed removal cannot throw from a destructor
    // run at exit.
    std::filesystem::remove_all(root_, ignored);
}

ScratchTree& ScratchTree::shared() {
    // The function-local static is built on the first call and destroyed at normal exit, which is
    // when the folder is removed.
    static ScratchTree tree;
    return tree;
}

std::string ScratchTree::path(std::string_view relative) const {
    return root_ + "/" + std::string(relative);
}

void ScratchTree::put(std::string_view relative, std::optional<std::string_view> contents) const {
    const std::filesystem::path file = path(relative);
    std::error_code error;
    if (!contents) {
        // A removal error is ignored: an already missing file is the state wanted.
        std::filesystem::remove(file, error);
        return;
    }
    // A failure to create the folders shows up as a failed write below, which aborts.
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(contents->data(), static_cast<std::streamsize>(contents->size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        std::abort();
    }
}

namespace {

// Each component must be non-empty, neither "." nor "..", and free of NUL. A leading or trailing
// "/" gives an empty name, so it is refused. "a/b/c" with maxDepth 2 fails at "c".
bool usableRelativePath(std::string_view path, int maxDepth) {
    int depth = 0;
    while (true) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (name.empty() || name == "." || name == ".." ||
            name.find('\0') != std::string_view::npos || ++depth > maxDepth) {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        path.remove_prefix(slash + 1);
    }
}

} // namespace

void ScratchTree::putTree(std::string_view base, const std::vector<std::string_view>& files,
                          int maxDepth) const {
    const std::filesystem::path folder = path(base);
    std::error_code error;
    // The folder is emptied first, so files from the previous input do not linger.
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    for (const std::string_view file : files) {
        // A part without a newline has no name line and is skipped. The contents are everything
        // after the first newline and may be empty.
        const auto end = file.find('\n');
        const std::string_view name = file.substr(0, end);
        if (end == std::string_view::npos || !usableRelativePath(name, maxDepth)) {
            continue;
        }
        const std::filesystem::path target = folder / name;
        // Clashes are caught here. If "a" was written as a file, "a/b" cannot get its folder and
        // is skipped. If "a/b" came first, "a" is already a folder and is skipped.
        std::filesystem::create_directories(target.parent_path(), error);
        if (error || std::filesystem::is_directory(target, error)) {
            continue;
        }
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(file.data() + end + 1, static_cast<std::streamsize>(file.size() - end - 1));
    }
}

void useScratchEnvironment() {
    const ScratchTree& tree = ScratchTree::shared();
    ferrow::platform::Environment environment;
    environment.home = tree.path("home");
    environment.dataHome = tree.path("home/.local/share");
    environment.configHome = tree.path("home/.config");
    environment.cacheHome = tree.path("home/.cache");
    environment.dataDirs = {tree.path("usr/share")};
    environment.picturesFolder = tree.path("home/Pictures");
    environment.applicationDataFolder = tree.path("data");
    // The real uid makes the ownership checks pass for folders this process creates, such as the
    // Trash folders.
    environment.uid = ::getuid();
    environment.procRoot = tree.path("proc");
    environment.sysRoot = tree.path("sys");
    environment.etcRoot = tree.path("etc");
    environment.systemLibraryRoot = tree.path("root");
    environment.now = [] {
        // The clock starts at a fixed point and gains one second at each call, so every reading
        // differs and each process sees the same sequence.
        static auto clock = std::chrono::system_clock::time_point(std::chrono::hours(24 * 20000));
        clock += std::chrono::seconds(1);
        return clock;
    };
    // With no volumes, trashFolders lists only the home Trash inside the tree.
    environment.mountedVolumes = [] { return std::vector<std::string>{}; };
    // "home/Pictures" and "root" are not created here, so they exist only when an input writes
    // them.
    for (const char* folder : {"home/.local/share", "home/.config", "home/.cache", "usr/share",
                               "data", "proc", "sys", "etc"}) {
        std::error_code ignored;
        std::filesystem::create_directories(tree.path(folder), ignored);
    }
    ferrow::platform::Environment::setCurrent(std::move(environment));
}

} // namespace fuzz
