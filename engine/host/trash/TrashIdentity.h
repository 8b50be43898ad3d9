#pragma once

#include "host/trash/CleanRecord.h"
#include "platform/trash/MoveToTrash.h"
#include "platform/trash/TrashInfo.h"

#include <optional>

#include <sys/stat.h>

namespace ferrow {

// The identity of an item just moved to the Trash, looked at where it now lies (never followed);
// none when it cannot be looked at.
std::optional<CleanRecord::Identity> identityOf(const platform::TrashedItem& item);

// Whether what lies at the entry's Trash location, with the status `found` (not followed) and the
// ".trashinfo" `info` beside it, is the item the entry of `record` moved there, and not another
// that took the same name later. With an identity: the same file system, inode, deletion date
// and, for anything but a folder, length. Without one (a record written before identities were
// kept): the ".trashinfo" names the entry's original path and a deletion no later than the
// record was written. Without a ".trashinfo" it is never the item.
bool isRecordedItem(const CleanRecord& record, const CleanRecord::Entry& entry,
                    const struct stat& found, const std::optional<platform::TrashInfo>& info);

// Whether the item the entry moved to the Trash still lies there: its location is an item of a
// Trash folder (see platform::trashHolding) and `isRecordedItem` holds. Blocking.
bool stillInTrash(const CleanRecord& record, const CleanRecord::Entry& entry);

} // namespace ferrow
