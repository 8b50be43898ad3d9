#include "host/spacelens/SpaceLensScanner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QLocale>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/CheckedArithmetic.h"
#include "host/walker/FileWalker.h"
#include "host/walker/Paths.h"
#include "host/walker/SeenFiles.h"

namespace ferrow {
namespace {

using Decision = FileWalker::Decision;
using VisitKind = FileWalker::VisitKind;

constexpr std::int64_t progressEvery = 25'000;

// A folder whose names can be listed but whose items cannot be reached (read without search
// permission) would map as empty.
bool isFolderThatCannotBeEntered(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           ::faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) != 0;
}

bool isSkippedSystemFolder(const std::string& path) {
    return path == "/System/Volumes" || path == "/Volumes" || path == "/dev";
}

// The path with "." and ".." components resolved by their text alone.
std::string standardized(const std::string& path) {
    const std::string plain = paths::normalized(path);
    const bool absolute = !plain.empty() && plain.front() == '/';
    std::vector<std::string> parts;
    std::size_t start = absolute ? 1 : 0;
    while (start < plain.size()) {
        std::size_t end = plain.find('/', start);
        if (end == std::string::npos) {
            end = plain.size();
        }
        std::string part = plain.substr(start, end - start);
        if (part == ".." && !parts.empty() && parts.back() != "..") {
            parts.pop_back();
        } else if (part != ".." || !absolute) {
            parts.push_back(std::move(part));
        }
        start = end + 1;
    }
    std::string result = absolute ? "/" : "";
    for (const auto& part : parts) {
        result = result.empty() ? part : paths::appending(result, part);
    }
    return result.empty() ? plain : result;
}

void sortLargestFirst(std::vector<std::shared_ptr<SpaceNode>>& nodes) {
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const auto& a, const auto& b) { return a->size > b->size; });
}

class TreeBuilder {
public:
    TreeBuilder(const std::string& root, std::int64_t keepThreshold, std::size_t maxChildren,
                const ProgressHandler& progress)
        : rootText_(standardized(root)), keepThreshold_(keepThreshold), maxChildren_(maxChildren),
          progress_(progress) {}

    Decision visit(const FileWalker::Visit& visit) {
        switch (visit.kind) {
        case VisitKind::directoryPre:
            closeFoldersNotContaining(visit.level(), nullptr);
            if (visit.level() >= 1 && isSkippedSystemFolder(visit.path())) {
                return Decision::skipChildren;
            }
            open(visit);
            return Decision::proceed;
        case VisitKind::directoryPost:
            closeFoldersNotContaining(visit.level(), &visit.path());
            if (!open_.empty() && open_.back().node->path == visit.path()) {
                if (open_.size() == 1) {
                    rootFinished_ = true;
                }
                close();
            }
            return Decision::proceed;
        case VisitKind::file:
            closeFoldersNotContaining(visit.level(), nullptr);
            addFile(visit.entry);
            return Decision::proceed;
        }
        return Decision::proceed;
    }

    // The tree once the walk has ended: folders still open are closed without threshold or cut.
    std::shared_ptr<SpaceNode> finish() {
        while (!open_.empty()) {
            auto node = std::move(open_.back().node);
            open_.pop_back();
            sortLargestFirst(node->children);
            attach(node, /*keep=*/true);
        }
        return root_;
    }

    // Whether the walk gave the root folder's post-order visit, which an unreadable root lacks.
    bool rootFinished() const { return rootFinished_; }

private:
    struct OpenFolder {
        std::shared_ptr<SpaceNode> node;
        int level;
    };

    void open(const FileWalker::Visit& visit) {
        auto node = std::make_shared<SpaceNode>(visit.path(), true);
        if (!open_.empty()) {
            node->parent = open_.back().node;
        }
        open_.push_back({std::move(node), visit.level()});
    }

    void addFile(const FileWalker::Entry& entry) {
        ++files_;
        if (progress_ && files_ % progressEvery == 0) {
            reportProgress(entry.path);
        }
        if (open_.empty()) {
            return;
        }
        // A file with several links counts at the first path met; later paths hold no bytes of
        // their own.
        const std::int64_t size = seen_.firstSightInOneWalk(entry) ? entry.allocatedSize : 0;
        SpaceNode& folder = *open_.back().node;
        addChecked(folder.size, size, "SpaceLensScanner");
        if (size >= keepThreshold_) {
            auto node = std::make_shared<SpaceNode>(entry.path, false);
            node->size = size;
            node->parent = open_.back().node;
            folder.children.push_back(std::move(node));
        }
    }

    void reportProgress(const std::string& filePath) {
        std::string folder = paths::parent(filePath);
        if (folder.starts_with(rootText_)) {
            folder.erase(0, rootText_.size());
        }
        const QString count = QLocale().toString(static_cast<qlonglong>(files_));
        progress_(ScanProgress{std::nullopt, count.toStdString() + " files · " + folder});
    }

    // Closes every open folder whose post-order visit never came (it could not be read) before
    // a visit at `level` that lies outside it. `postPath` is the folder of a post-order visit,
    // which closes normally instead.
    void closeFoldersNotContaining(int level, const std::string* postPath) {
        while (!open_.empty() && open_.back().level >= level) {
            if (postPath != nullptr && open_.back().level == level &&
                open_.back().node->path == *postPath) {
                return;
            }
            close();
        }
    }

    void close() {
        auto node = std::move(open_.back().node);
        open_.pop_back();
        auto& children = node->children;
        std::erase_if(children, [&](const auto& child) { return child->size < keepThreshold_; });
        sortLargestFirst(children);
        if (children.size() > maxChildren_) {
            children.resize(maxChildren_);
        }
        attach(node, node->size >= keepThreshold_);
    }

    void attach(std::shared_ptr<SpaceNode>& node, bool keep) {
        if (open_.empty()) {
            root_ = std::move(node);
            return;
        }
        SpaceNode& folder = *open_.back().node;
        addChecked(folder.size, node->size, "SpaceLensScanner");
        if (keep) {
            folder.children.push_back(std::move(node));
        }
    }

    const std::string rootText_;
    const std::int64_t keepThreshold_;
    const std::size_t maxChildren_;
    const ProgressHandler& progress_;
    std::vector<OpenFolder> open_;
    walker::SeenFiles seen_;
    std::shared_ptr<SpaceNode> root_;
    std::int64_t files_ = 0;
    bool rootFinished_ = false;
};

} // namespace

std::shared_ptr<SpaceNode> SpaceLensScanner::scan(const std::string& root,
                                                  std::int64_t keepThreshold, int maxChildren,
                                                  const ProgressHandler& progress,
                                                  std::stop_token stop) {
    if (maxChildren < 0) {
        std::fputs("SpaceLensScanner::scan: negative children limit\n", stderr);
        std::abort();
    }
    if (isFolderThatCannotBeEntered(root)) {
        return nullptr;
    }
    TreeBuilder builder(root, keepThreshold, static_cast<std::size_t>(maxChildren), progress);
    FileWalker::walk(
        root,
        [&](const FileWalker::Visit& visit) {
            if (stop.stop_requested()) {
                return Decision::stop;
            }
            return builder.visit(visit);
        },
        stop);
    auto tree = builder.finish();
    // A root folder that could not be read answers nothing rather than an empty map; a cancelled
    // scan keeps the part it built.
    if (tree != nullptr && !builder.rootFinished() && !stop.stop_requested()) {
        return nullptr;
    }
    return tree;
}

} // namespace ferrow
