#pragma once

#include "design/style/ColorPair.h"
#include "models/Module.h"
#include "models/SmartScanTotals.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace brimvale {

class AppModel;

// What the Smart Scan's results show, read from the application state each time: the found
// total split by module, the four figures and the text of each module card. A module's card tells
// all it found; the total and the ring count each file once (see SmartScanTotals).
struct SmartScanFigures {
    std::int64_t cleanupTotal = 0;
    std::int64_t photosReclaimable = 0;
    std::int64_t largeTotal = 0;
    std::int64_t leftoversTotal = 0;
    SmartScanTotals distinct;
    // The Cleanup items that the Clean button removes, in bytes.
    std::int64_t safeSize = 0;
    std::int64_t diskTotal = 0;
    std::int64_t diskAvailable = 0;

    static SmartScanFigures read(const AppModel& app);

    std::int64_t foundTotal() const;
    // The found total less the safe size, never below 0.
    std::int64_t needsReview() const;
    // The ring's four shares (Cleanup, Photos, large files, leftovers, each without what an
    // earlier one counted) of the found total, at least 1, each in its module's start colour.
    std::vector<std::pair<double, ColorPair>> ringFractions() const;
};

// One module card's texts.
struct ModuleCardText {
    Module module;
    QString value;
    QString detail;
};

// The six cards in grid order: Cleanup, Photos, My Clutter, Applications, Performance, Space Lens.
// The Photos card asks for access unless the library grants full access now.
std::vector<ModuleCardText> moduleCards(const AppModel& app, const SmartScanFigures& figures,
                                        bool fullPhotoAccess);

// A byte count as the interface writes it.
QString bytesText(std::int64_t bytes);

} // namespace brimvale
