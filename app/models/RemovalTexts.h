#pragma once

#include "host/trash/CleanOutcome.h"
#include "host/trash/Trasher.h"
#include "host/trashbin/TrashBin.h"
#include "models/Toast.h"

#include <QString>

#include <optional>

namespace brimvale {

// The texts of removal toasts and of the Empty Trash confirmation. Counts are plain digits
// without grouping; byte amounts use the one byte-count text of the engine.
namespace removalTexts {

QString bytes(std::int64_t bytes);

// The toast of a reported removal: an error when nothing was removed and something failed, saying
// each reason once with the items it kept; otherwise what became of the items: "Moved <bytes> to
// the Trash" when the removal wrote a record of the Trash, "Deleted <bytes> for good" when it
// deleted them for good, "Moved <bytes> to the Trash and deleted <bytes> for good" when it did
// both, each after the verb when it ends in its own dot ("Uninstalled · Moved ..."), else the
// verb and the bytes; then the count ("1 item", "3 items") and the skipped count.
// Put Back is offered only for the record that this removal wrote.
Toast report(const ferrow::CleanOutcome& outcome, const QString& verb);

// The toast of a removal that ended with an error instead of an outcome, with the error's words
// when there are any.
QString stopped(const std::optional<QString>& reason);

// The confirmation's title, and its informative text for what the Trash holds (general wording
// while unknown or empty).
QString emptyTrashMessage();
QString emptyTrashInformative(const std::optional<ferrow::TrashBin::Summary>& trash);

// The toast text after the Trash was emptied: "Emptied the Trash · Freed <bytes> · <count>".
QString emptied(const ferrow::CleanOutcome& outcome);

// The lasting toast while a Put Back of many items runs: "Putting back 1200 of 6000 items…".
QString puttingBack(std::size_t done, std::size_t total);

// The toast after a Put Back: "Put back N items" when every item went back. Otherwise an error
// that says how many went back (when any) and names each item that stayed with its reason, the
// home shown as "~": "Couldn't put back 1 item: a file now stands at ~/x". At most three items
// are named, then how many more stayed.
Toast putBack(const ferrow::Trasher::PutBackOutcome& outcome);

} // namespace removalTexts
} // namespace brimvale
