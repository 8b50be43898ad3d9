#pragma once

#include "host/trash/CleanOutcome.h"
#include "host/trashbin/TrashBin.h"
#include "models/Toast.h"

#include <QString>

#include <optional>

namespace brimvale {

// The texts of removal toasts and of the Empty Trash confirmation. Counts are plain digits
// without grouping; byte amounts use the one byte-count text of the engine.
namespace removalTexts {

QString bytes(std::int64_t bytes);

// The toast of a reported removal: an error when nothing was removed and something failed;
// otherwise the verb, the bytes, the count with " items" (also for one) and the skipped count.
// Put Back is offered only for the record that this removal wrote.
Toast report(const ferrow::CleanOutcome& outcome, const QString& verb);

// The confirmation's title, and its informative text for what the Trash holds (general wording
// while unknown or empty).
QString emptyTrashMessage();
QString emptyTrashInformative(const std::optional<ferrow::TrashBin::Summary>& trash);

// The toast text after the Trash was emptied.
QString emptied(const ferrow::CleanOutcome& outcome);

// The toast text after a Put Back restored `count` items.
QString putBack(int count);

} // namespace removalTexts
} // namespace brimvale
