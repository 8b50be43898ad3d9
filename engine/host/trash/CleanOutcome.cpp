/*
 * Accumulates the result of a removal as items are reported one by one, and merges partial
 * outcomes. Deleted items feed both the removed totals and the deleted totals, while failures keep
 * the caller's path so gone() can match them.
 */
#include "host/trash/CleanOutcome.h"

#include "platform/HomePaths.h"

namespace ferrow {

void CleanOutcome::addRemoved(const std::string& given, std::int64_t size) {
    freed += size;
    ++removedCount;
    removed.push_back(given);
}

void CleanOutcome::addDeleted(const std::string& given, std::int64_t size) {
    // A permanent deletion is also a removal, so freed and removedCount include it.
    addRemoved(given, size);
    deletedBytes += size;
    ++deletedCount;
}

void CleanOutcome::addFailure(const std::string& given, const std::string& path, FailureKind kind,
                              std::string reason) {
    failures.push_back({paths::abbreviatedPath(path), std::move(reason), kind, given});
}

void CleanOutcome::addFailure(const std::string& given, FailureKind kind, std::string reason) {
    addFailure(given, given, kind, std::move(reason));
}

std::set<std::string> CleanOutcome::gone() const {
    std::set<std::string> paths(removed.begin(), removed.end());
    for (const Failure& failure : failures) {
        // A missing item counts as gone; failures without a given path are skipped. The set drops
        // duplicates and sorts the paths.
        if (failure.kind == FailureKind::missing && !failure.given.empty()) {
            paths.insert(failure.given);
        }
    }
    return paths;
}

void CleanOutcome::merge(const CleanOutcome& other) {
    freed += other.freed;
    removedCount += other.removedCount;
    deletedBytes += other.deletedBytes;
    deletedCount += other.deletedCount;
    removed.insert(removed.end(), other.removed.begin(), other.removed.end());
    failures.insert(failures.end(), other.failures.begin(), other.failures.end());
    // The first record met wins, so the outcome merged first keeps its id.
    if (!recordID) {
        recordID = other.recordID;
    }
}

} // namespace ferrow
