// gen-tree: writes a deterministic, home-like test tree for benchmarks and tests.
#include "TreeGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace {

// Printed for a bad or missing argument (exit 2) and for --help or -h (exit 0).
void usage() {
    std::puts(
        "usage: gen-tree --root DIR [--files N] [--seed S] [--size-scale F] [--no-specials]\n"
        "                [--profile mixed|home]\n"
        "\n"
        "Writes N regular files in nested folders below DIR with a home-like mix: source trees\n"
        "with node_modules and .git, caches, documents, photos and music. About 3% of the files\n"
        "are byte-identical copies of an earlier file larger than 64 KiB, 2% share only the\n"
        "first 64 KiB with one, a quarter are dated one to five years back. Unless --no-specials\n"
        "is given, DIR/Specials holds hard links, links to a folder, to a file, a dangling and a\n"
        "looping link, a sparse 256 MiB file and odd names. The same arguments always give the\n"
        "same tree. --size-scale multiplies every size (e.g. 0.01 for a quick small tree).\n"
        "\n"
        "--profile home writes the size and folder distributions of a real home instead: most\n"
        "files below 16 KiB with a long tail, folders of 1 to 10,000 files, 2.5% copies, 2%\n"
        "files equal to another but for the last byte, hard links. There --size-scale shrinks\n"
        "only the part of each size above 64 KiB.");
}

} // namespace

int main(int argc, char** argv) {
    brimvale::bench::TreeSpec spec;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value only matches when another argument follows it; given last,
        // such as a trailing --files, it falls through to the usage branch and exits with 2.
        const bool hasValue = i + 1 < argc;
        if (arg == "--root" && hasValue) {
            spec.root = argv[++i];
        } else if (arg == "--files" && hasValue) {
            // strtoll and its siblings below take the leading number and ignore what follows; text
            // with no number gives 0, and that value is used as is.
            spec.files = std::strtoll(argv[++i], nullptr, 10);
        } else if (arg == "--seed" && hasValue) {
            spec.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--size-scale" && hasValue) {
            spec.sizeScale = std::strtod(argv[++i], nullptr);
        } else if (arg == "--profile" && hasValue) {
            const std::string profile = argv[++i];
            // Any other profile name is refused before spec.profile changes.
            if (profile != "home" && profile != "mixed") {
                usage();
                return 2;
            }
            spec.profile = profile == "home" ? brimvale::bench::TreeSpec::Profile::home
                                             : brimvale::bench::TreeSpec::Profile::mixed;
        } else if (arg == "--no-specials") {
            spec.withSpecials = false;
        } else {
            usage();
            // Every unmatched argument, unknown flags and stray words alike, ends parsing here;
            // only --help and -h count as success.
            return arg == "--help" || arg == "-h" ? 0 : 2;
        }
    }
    // The root has no default, so a run without --root writes nothing.
    if (spec.root.empty()) {
        usage();
        return 2;
    }
    try {
        const auto summary = brimvale::bench::generateTree(spec);
        // One line of name-value pairs; the casts match %lld whatever type std::int64_t is on the
        // platform.
        std::printf(
            "files %lld hardlinks %lld symlinks %lld duplicates %lld "
            "same-head %lld last-byte %lld folders %lld bytes %lld\n",
            static_cast<long long>(summary.regularFiles), static_cast<long long>(summary.hardLinks),
            static_cast<long long>(summary.symbolicLinks),
            static_cast<long long>(summary.duplicateFiles),
            static_cast<long long>(summary.sameHeadFiles),
            static_cast<long long>(summary.lastByteFiles), static_cast<long long>(summary.folders),
            static_cast<long long>(summary.logicalBytes));
    } catch (const std::exception& error) {
        // File-system failures from generateTree arrive here as std::runtime_error carrying the
        // path and the system's reason.
        std::fprintf(stderr, "gen-tree: %s\n", error.what());
        return 1;
    }
    return 0;
}
