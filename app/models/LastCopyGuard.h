#pragma once

#include "host/clutter/DuplicateSet.h"
#include "host/trash/CleanOutcome.h"

#include <QStringList>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace brimvale {

// Whether a removal may take the last copy of a set of identical files: only once the user said
// so (`remove`).
enum class LastCopies { keep, remove };

// The check every removal of the user's files passes, whichever screen starts it: which sets of
// identical files, as the duplicate finder last listed them, the removal would leave without a
// single copy. The screens ask with `emptiedBy` before a removal; the models withhold what the
// user was not asked about.
class LastCopyGuard {
public:
    using Sets = std::function<const std::vector<ferrow::DuplicateSet>&()>;

    // Guards nothing: no sets are known.
    LastCopyGuard() = default;
    explicit LastCopyGuard(Sets sets);

    // The names of the kept files of the sets that removing `paths` (files, or folders with all
    // they hold) would leave without a copy, in the sets' order; empty when every set keeps one.
    QStringList emptiedBy(const std::vector<std::string>& paths) const;
    // Of `paths`, those that would take some file of such a set and so stay where they are unless
    // the answer is `remove`.
    std::set<std::string> withheld(const std::vector<std::string>& paths, LastCopies answer) const;
    // Adds to `outcome` the failure line of each withheld path: it stayed, refused.
    static void reportWithheld(ferrow::CleanOutcome& outcome,
                               const std::set<std::string>& withheld);

private:
    std::vector<std::size_t> emptied(const std::vector<std::string>& paths) const;

    Sets sets_;
};

} // namespace brimvale
