/*
 * Builds the title of a removal the engine names itself. The English words are made from the kind
 * and its values, and are kept alongside that kind and those values so that a record can store all
 * three.
 */
#include "host/trash/HistoryTitle.h"

namespace ferrow {

HistoryTitle HistoryTitle::of(CleanRecord::Kind kind, std::vector<std::string> values) {
    // A value the list lacks reads as empty, so a kind given too few values still gets its words:
    // uninstalledPackage with only "Foo" gives "Uninstalled Foo (package )".
    const auto value = [&values](std::size_t index) {
        return index < values.size() ? values[index] : std::string();
    };
    std::string words;
    switch (kind) {
    case CleanRecord::Kind::emptiedTrash:
        words = "Emptied Trash";
        break;
    case CleanRecord::Kind::uninstalledPackage:
        words = "Uninstalled " + value(0) + " (package " + value(1) + ")";
        break;
    case CleanRecord::Kind::uninstalledFlatpak:
        words = "Uninstalled " + value(0) + " (Flatpak)";
        break;
    case CleanRecord::Kind::removedLeftovers:
        words = "Removed " + value(0) + " leftovers";
        break;
    case CleanRecord::Kind::removedStartupItem:
        words = "Removed startup item " + value(0);
        break;
    case CleanRecord::Kind::uninstalledApp:
        words = "Uninstalled " + value(0);
        break;
    }
    HistoryTitle title(std::move(words));
    title.kind = kind;
    // The values are moved only here, after the words have read them through value(); moving them
    // earlier would leave the words blank.
    title.values = std::move(values);
    return title;
}

} // namespace ferrow
