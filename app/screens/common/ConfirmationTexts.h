#pragma once

#include "common/Confirmation.h"
#include "models/LastCopyGuard.h"

#include <QStringList>

#include <functional>

namespace brimvale::confirmationtexts {

// How many names a question lists before "and N more".
inline constexpr int namesShown = 3;

// Names in a sentence: "a", "a and b", "a, b and c", then the first `namesShown` and
// "and N more" ("a, b, c and 2 more"); empty for none.
QString namesInBrief(const QStringList& names);

// The question before a removal that leaves no copy of some files: titled with how many files
// ("This moves every copy of 2 files to the Trash"), naming them by `setNames` (one name per
// set of copies), with "Move to Trash" as its destructive button.
Confirmation lastCopies(const QStringList& setNames);

// Before a removal that would leave no copy of the files named in `emptied` (a model's
// `lastCopiesTaken`), asks `lastCopies` over `parent` and runs `go` with LastCopies::remove once
// confirmed, or nothing at all; with none named runs `go` at once with LastCopies::keep. Returns
// the open question, or null.
QMessageBox* askLastCopies(QWidget* parent, const QStringList& emptied,
                           std::function<void(LastCopies)> go);

} // namespace brimvale::confirmationtexts
