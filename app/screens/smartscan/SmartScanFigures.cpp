/*
 * Gathers the Smart Scan's figures from the application model into one value and turns them into
 * the texts of the six module cards. read copies each module's own total, the de-duplicated totals
 * from SmartScanTotals, the bytes of Cleanup's selection and the disk's size and free space. The
 * derived figures are all computed from that one snapshot, so values shown from a single read
 * agree with each other. moduleCards takes the byte figures from the snapshot and reads item
 * counts directly from the modules.
 */
#include "smartscan/SmartScanFigures.h"

#include "design/style/ModuleTheme.h"
#include "models/AppModel.h"
#include "models/DisplayText.h"
#include "models/modules/ApplicationsModel.h"
#include "models/modules/CleanupModel.h"
#include "models/modules/ClutterModel.h"
#include "models/modules/PerformanceModel.h"
#include "models/modules/PhotosModel.h"

#include <QCoreApplication>

#include <algorithm>

namespace brimvale {

// Every byte figure on these screens goes through here, so they all share sizeText's format.
QString bytesText(std::int64_t bytes) {
    return sizeText(bytes);
}

SmartScanFigures SmartScanFigures::read(const AppModel& app) {
    SmartScanFigures figures;
    figures.cleanupTotal = app.cleanup().totalSize();
    figures.photosReclaimable = app.photos().reclaimable();
    figures.largeTotal = app.clutter().largeFiles().total();
    figures.leftoversTotal = app.apps().orphansTotal();
    figures.distinct = SmartScanTotals::of(app);
    for (const auto& item : app.cleanup().safeSelectionItems()) {
        // The bytes the Clean button would remove are the sum of the Cleanup items in its
        // selection.
        figures.safeSize += item.size;
    }
    figures.diskTotal = app.disk().total;
    figures.diskAvailable = app.disk().available;
    return figures;
}

std::int64_t SmartScanFigures::foundTotal() const {
    return distinct.found();
}

std::int64_t SmartScanFigures::needsReview() const {
    // If the selection totals more than the de-duplicated found total, this shows 0 instead of a
    // negative size. With 10 GB found and 4 GB selected it shows 6 GB.
    return std::max<std::int64_t>(0, foundTotal() - safeSize);
}

std::vector<std::pair<double, ColorPair>> SmartScanFigures::ringFractions() const {
    // With nothing found the divisor is 1, so all four shares are 0 rather than a division by
    // zero. With 400 bytes found and 100 in Cleanup, Cleanup's share is 0.25.
    const double divisor = static_cast<double>(std::max<std::int64_t>(1, foundTotal()));
    return {{static_cast<double>(distinct.cleanup) / divisor, theme(Module::cleanup).start},
            {static_cast<double>(distinct.photos) / divisor, theme(Module::photos).start},
            {static_cast<double>(distinct.largeFiles) / divisor, theme(Module::clutter).start},
            {static_cast<double>(distinct.leftovers) / divisor, theme(Module::applications).start}};
}

std::vector<ModuleCardText> moduleCards(const AppModel& app, const SmartScanFigures& figures,
                                        bool fullPhotoAccess) {
    std::vector<ModuleCardText> cards;
    // The count is passed as an int so the "%n" form can choose the plural.
    const int junkItems = static_cast<int>(app.cleanup().itemCount());
    cards.push_back(
        {Module::cleanup, bytesText(figures.cleanupTotal),
         QCoreApplication::translate("SmartScanFigures", "%1 · %2 safe")
             .arg(QCoreApplication::translate("SmartScanFigures", "%n item(s)", nullptr, junkItems),
                  bytesText(figures.safeSize))});
    // Photo counts are read only with full access; otherwise the card shows a dash and the
    // question.
    if (fullPhotoAccess) {
        const auto& result = app.photos().result();
        const int similar = static_cast<int>(result.similarGroups().size());
        const int duplicates = static_cast<int>(result.duplicateGroups().size());
        cards.push_back({Module::photos, bytesText(figures.photosReclaimable),
                         QCoreApplication::translate("SmartScanFigures", "%1 · %2")
                             .arg(QCoreApplication::translate(
                                      "SmartScanFigures", "%n look-alike set(s)", nullptr, similar),
                                  QCoreApplication::translate("SmartScanFigures", "%n duplicate(s)",
                                                              nullptr, duplicates))});
    } else {
        // Brimvale's own question: what it would read, and that it stays here. A narrow card
        // keeps the question.
        cards.push_back({Module::photos, QStringLiteral("—"),
                         QCoreApplication::translate("SmartScanFigures",
                                                     "Let Brimvale read your Pictures folder? · "
                                                     "Nothing leaves this computer")});
    }
    const int largeFiles = static_cast<int>(app.clutter().largeFiles().files().size());
    cards.push_back({Module::clutter, bytesText(figures.largeTotal),
                     QCoreApplication::translate("SmartScanFigures", "%n large or old file(s)",
                                                 nullptr, largeFiles)});
    // This card's value is a count of unused apps, not bytes; the leftovers' size goes into the
    // detail.
    cards.push_back(
        {Module::applications, QString::number(app.apps().unusedApps().size()),
         QCoreApplication::translate("SmartScanFigures", "unused apps · %1 of leftovers")
             .arg(bytesText(figures.leftoversTotal))});
    cards.push_back({Module::performance, QString::number(app.performance().brokenItems().size()),
                     QCoreApplication::translate("SmartScanFigures",
                                                 "broken startup items · %1 background items")
                         .arg(QString::number(app.performance().launchItems().size()))});
    // Space Lens shows the disk's used bytes: its total less what is available.
    cards.push_back({Module::spaceLens, bytesText(figures.diskTotal - figures.diskAvailable),
                     QCoreApplication::translate("SmartScanFigures",
                                                 "used on this disk · see what takes space")});
    return cards;
}

} // namespace brimvale
