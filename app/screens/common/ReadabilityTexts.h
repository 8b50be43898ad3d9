#pragma once

#include "host/readability/Readability.h"

#include <QString>

#include <optional>
#include <vector>

namespace brimvale::readabilitytexts {

// What the probe of unreadable folders found, as the sidebar, the first-run sheet and the scans'
// banners say it. Paths are shown with "~" for the home folder, on one line.

// "All folders readable", "1 folder Brimvale can't read", "3 folders Brimvale can't read", or
// "Checking folders…" before the first probe answers.
QString summary(const std::optional<std::vector<ferrow::UnreadableFolder>>& folders);

// The summary with the first folders named: "3 folders Brimvale can't read: ~/Private,
// /var/log/journal, …" (empty for none).
QString naming(const std::vector<ferrow::UnreadableFolder>& folders);

// One line per folder with its reason: "~/Private: owned by root".
QString details(const std::vector<ferrow::UnreadableFolder>& folders);

} // namespace brimvale::readabilitytexts
