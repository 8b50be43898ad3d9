#include "smartscan/SmartScanFigures.h"

#include "design/style/ModuleTheme.h"
#include "models/AppModel.h"
#include "models/DisplayText.h"
#include "models/modules/ApplicationsModel.h"
#include "models/modules/CleanupModel.h"
#include "models/modules/ClutterModel.h"
#include "models/modules/PerformanceModel.h"
#include "models/modules/PhotosModel.h"

#include <algorithm>

namespace brimvale {

QString bytesText(std::int64_t bytes) {
    return sizeText(bytes);
}

SmartScanFigures SmartScanFigures::read(const AppModel& app) {
    SmartScanFigures figures;
    figures.cleanupTotal = app.cleanup().totalSize();
    figures.photosReclaimable = app.photos().reclaimable();
    figures.largeTotal = app.clutter().largeTotal();
    figures.leftoversTotal = app.apps().orphansTotal();
    figures.distinct = SmartScanTotals::of(app);
    for (const auto& item : app.cleanup().safeSelectionItems()) {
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
    return std::max<std::int64_t>(0, foundTotal() - safeSize);
}

std::vector<std::pair<double, ColorPair>> SmartScanFigures::ringFractions() const {
    const double divisor = static_cast<double>(std::max<std::int64_t>(1, foundTotal()));
    return {{static_cast<double>(distinct.cleanup) / divisor, theme(Module::cleanup).start},
            {static_cast<double>(distinct.photos) / divisor, theme(Module::photos).start},
            {static_cast<double>(distinct.largeFiles) / divisor, theme(Module::clutter).start},
            {static_cast<double>(distinct.leftovers) / divisor, theme(Module::applications).start}};
}

std::vector<ModuleCardText> moduleCards(const AppModel& app, const SmartScanFigures& figures,
                                        bool fullPhotoAccess) {
    const QString dot = QStringLiteral(" · ");
    std::vector<ModuleCardText> cards;
    cards.push_back({Module::cleanup, bytesText(figures.cleanupTotal),
                     QString::number(app.cleanup().itemCount()) + QStringLiteral(" items") + dot +
                         bytesText(figures.safeSize) + QStringLiteral(" safe")});
    if (fullPhotoAccess) {
        const auto& result = app.photos().result();
        cards.push_back({Module::photos, bytesText(figures.photosReclaimable),
                         QString::number(result.similarGroups().size()) +
                             QStringLiteral(" look-alike sets") + dot +
                             QString::number(result.duplicateGroups().size()) +
                             QStringLiteral(" duplicates")});
    } else {
        cards.push_back({Module::photos, QStringLiteral("—"),
                         QStringLiteral("Allow photo access to scan your library")});
    }
    cards.push_back({Module::clutter, bytesText(figures.largeTotal),
                     QString::number(app.clutter().largeFiles().size()) +
                         QStringLiteral(" large or old files")});
    cards.push_back({Module::applications, QString::number(app.apps().unusedApps().size()),
                     QStringLiteral("unused apps") + dot + bytesText(figures.leftoversTotal) +
                         QStringLiteral(" of leftovers")});
    cards.push_back({Module::performance, QString::number(app.performance().brokenItems().size()),
                     QStringLiteral("broken startup items") + dot +
                         QString::number(app.performance().launchItems().size()) +
                         QStringLiteral(" background items")});
    cards.push_back(
        {Module::spaceLens, bytesText(figures.diskTotal - figures.diskAvailable),
         QStringLiteral("used on this disk") + dot + QStringLiteral("see what takes space")});
    return cards;
}

} // namespace brimvale
