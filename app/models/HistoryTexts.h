#pragma once

#include "host/trash/CleanRecord.h"

#include <QString>

namespace brimvale::historyTexts {

// A record's title in the user's language, made from its kind and values ("Emptied Trash",
// "Uninstalled Notes (package notes)"). A record without a kind (written before kinds were kept,
// or titled by its caller), with a kind this build does not know, or with too few values for its
// kind shows the words it was stored with.
QString title(const ferrow::CleanRecord& record);

} // namespace brimvale::historyTexts
