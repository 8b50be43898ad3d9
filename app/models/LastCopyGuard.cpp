/*
 * Answers, for a removal of paths, which duplicate sets it would leave without a copy. The sets
 * come from the sets_ callback, which is called on each use. emptied turns the paths into a set
 * and hands it to lastcopies::emptiedSets. emptiedBy names the keeper of each such set, and
 * withheld maps those sets back to the removal paths that take their files. reportWithheld then
 * records each withheld path as a refused failure.
 */
#include "models/LastCopyGuard.h"

#include "core/Paths.h"
#include "models/LastCopies.h"
#include "platform/HomePaths.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace brimvale {

LastCopyGuard::LastCopyGuard(Sets sets) : sets_(std::move(sets)) {}

std::vector<std::size_t> LastCopyGuard::emptied(const std::vector<std::string>& paths) const {
    // A default-built guard holds an empty function that cannot be called, so it reports nothing.
    if (!sets_ || paths.empty()) {
        return {};
    }
    return lastcopies::emptiedSets(sets_(), std::set<std::string>(paths.begin(), paths.end()));
}

QStringList LastCopyGuard::emptiedBy(const std::vector<std::string>& paths) const {
    QStringList names;
    for (const std::size_t index : emptied(paths)) {
        // The indices are only meaningful if sets_() returns the same listing it returned inside
        // emptied.
        names << QFileInfo(QString::fromStdString(sets_()[index].keeper().url)).fileName();
    }
    return names;
}

std::set<std::string> LastCopyGuard::withheld(const std::vector<std::string>& paths,
                                              LastCopies answer) const {
    std::set<std::string> kept;
    // Once every copy may go, nothing is withheld and the search is skipped.
    if (answer == LastCopies::remove) {
        return kept;
    }
    const std::vector<std::size_t> sets = emptied(paths);
    if (sets.empty()) {
        return kept;
    }
    // A path stays when it takes any file of an emptied set: the file itself or a folder above it.
    for (const std::size_t index : sets) {
        for (const auto& file : sets_()[index].files) {
            for (const auto& path : paths) {
                if (ferrow::paths::isSameOrInside(file.url, path)) {
                    kept.insert(path);
                }
            }
        }
    }
    return kept;
}

void LastCopyGuard::reportWithheld(ferrow::CleanOutcome& outcome,
                                   const std::set<std::string>& withheld) {
    // Each withheld path gets its own failure line, with the path abbreviated for display and a
    // translated reason.
    for (const auto& path : withheld) {
        outcome.addFailure(path, ferrow::paths::abbreviatedPath(path), ferrow::FailureKind::refused,
                           QCoreApplication::translate("LastCopyGuard",
                                                       "It holds the last copy of a duplicate "
                                                       "file, and removing every copy was not "
                                                       "confirmed.")
                               .toStdString());
    }
}

} // namespace brimvale
