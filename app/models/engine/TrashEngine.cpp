/*
 * Implements TrashEngine over ferrow's TrashBin and shared Trasher, and supplies the defaults a
 * made-up engine inherits. empty turns ferrow's EmptyError and any other std::exception into a
 * Failure with displayable text, so callers get a Result instead of an exception. The default
 * putBackWithReasons delegates to putBack and fills only the restored count. standing sorts a
 * removal record by checking each trashed entry, first in the Trash and then at its original path.
 */
#include "models/engine/TrashEngine.h"

#include "host/trash/TrashIdentity.h"
#include "models/engine/Presence.h"

#include <QString>

#include <exception>

namespace brimvale {
namespace {

class StandardTrashEngine final : public TrashEngine {
public:
    std::optional<ferrow::TrashBin::Summary> summary(std::stop_token stop) override {
        return ferrow::TrashBin::summary(std::move(stop));
    }
    Result<ferrow::CleanOutcome> empty() override {
        try {
            return ferrow::TrashBin::empty();
        } catch (const ferrow::TrashBin::EmptyError& error) {
            return Failure{QString::fromStdString(error.description())};
        } catch (const std::exception& error) {
            return Failure{QString::fromStdString(ferrow::Trasher::describe(error))};
        }
    }
    ferrow::CleanOutcome trash(const std::vector<ferrow::Trasher::Item>& items,
                               const std::string& title) override {
        return ferrow::Trasher::shared().trash(items, title);
    }
    int putBack(const std::string& recordID) override {
        return ferrow::Trasher::shared().putBack(recordID);
    }
    ferrow::Trasher::PutBackOutcome
    putBackWithReasons(const std::string& recordID,
                       const ferrow::Trasher::PutBackProgress& progress) override {
        return ferrow::Trasher::shared().putBackWithReasons(recordID, progress);
    }
    std::vector<ferrow::CleanRecord> history() override {
        return ferrow::Trasher::shared().history();
    }
};

} // namespace

ferrow::Trasher::PutBackOutcome
TrashEngine::putBackWithReasons(const std::string& recordID,
                                const ferrow::Trasher::PutBackProgress& /*progress*/) {
    // Only restored is set; the outcome carries no reasons, and progress is never called.
    ferrow::Trasher::PutBackOutcome outcome;
    outcome.restored = putBack(recordID);
    return outcome;
}

// Entries never trashed are skipped, and the first trashed entry still in the Trash returns
// inTrash at once. For example, two trashed entries with one original present and one missing give
// deleted. A record with no trashed entries also gives deleted.
RecordStanding TrashEngine::standing(const ferrow::CleanRecord& record) {
    bool trashed = false;
    bool allBack = true;
    for (const auto& entry : record.entries) {
        if (!entry.trashed) {
            continue;
        }
        if (ferrow::stillInTrash(record, entry)) {
            return RecordStanding::inTrash;
        }
        trashed = true;
        // lstat does not follow links, so a link at the original path counts as back even when its
        // target is gone.
        allBack = allBack && somethingAt(entry.original);
    }
    return trashed && allBack ? RecordStanding::putBack : RecordStanding::deleted;
}

std::shared_ptr<TrashEngine> TrashEngine::standard() {
    return std::make_shared<StandardTrashEngine>();
}

} // namespace brimvale
