#pragma once

#include "host/apps/InstalledApp.h"

#include <QString>

#include <vector>

namespace brimvale {

// The plain comparison of texts: Unicode code points of the composed (NFC) form, letter case
// counting and the locale playing no part, so "Zebra" comes before "apple". Negative, 0 or
// positive.
int plainCompare(const QString& a, const QString& b);

// The sortable columns of the applications table.
enum class AppSortKey { name, size };

// Sorts the rows by the key (names in name order, models/NameOrder.h), keeping the order of
// equal rows.
void sortApps(std::vector<ferrow::InstalledApp>& apps, AppSortKey key, bool ascending);

} // namespace brimvale
