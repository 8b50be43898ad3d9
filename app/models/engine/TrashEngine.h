#pragma once

#include "host/trash/CleanOutcome.h"
#include "host/trash/CleanRecord.h"
#include "host/trash/Trasher.h"
#include "host/trashbin/TrashBin.h"
#include "models/kit/Result.h"

#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace brimvale {

// Where the items of a removal record are now.
enum class RecordStanding {
    inTrash, // at least one still lies in the Trash (the very item, not another that took its
             // name there later): Put Back can restore it
    deleted, // none does, and not all of them are back: deleted for good
    putBack, // none does, and every item that went to the Trash is back at its place
};

// The Trash and the removal history: measuring and emptying the Trash, moving items to it and
// putting a recorded removal back. Blocking calls, run on a worker (the history may be read on
// the GUI thread).
class TrashEngine {
public:
    virtual ~TrashEngine() = default;
    // Size and item count of the Trash on every volume; none when it cannot be listed.
    virtual std::optional<ferrow::TrashBin::Summary> summary(std::stop_token stop) = 0;
    // Empties the Trash; the failure carries the text shown to the user.
    virtual Result<ferrow::CleanOutcome> empty() = 0;
    // Moves the items to the Trash under one history record titled `title`.
    virtual ferrow::CleanOutcome trash(const std::vector<ferrow::Trasher::Item>& items,
                                       const std::string& title) = 0;
    // Moves the entries of that record back; how many went back.
    virtual int putBack(const std::string& recordID) = 0;
    // The same, with why each entry that stayed did, reporting how far it got after each entry;
    // a made-up Trash gives no reasons and no progress.
    virtual ferrow::Trasher::PutBackOutcome
    putBackWithReasons(const std::string& recordID,
                       const ferrow::Trasher::PutBackProgress& progress);
    // The removal history, newest first.
    virtual std::vector<ferrow::CleanRecord> history() = 0;
    // Where the items of the record are now, as the file system shows them; a made-up history
    // answers for itself.
    virtual RecordStanding standing(const ferrow::CleanRecord& record);

    // Calls the engine.
    static std::shared_ptr<TrashEngine> standard();
};

} // namespace brimvale
