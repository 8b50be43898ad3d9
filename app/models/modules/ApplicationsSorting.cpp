/*
 * Compares texts by code point and sorts application rows: plainCompare composes both texts and
 * compares their code points, and sortApps picks a stable size sort or sortByName.
 */
#include "models/modules/ApplicationsSorting.h"

#include "models/NameOrder.h"

#include <QList>

#include <algorithm>

namespace brimvale {
namespace {

QList<uint> codePoints(const QString& text) {
    return text.normalized(QString::NormalizationForm_C).toUcs4();
}

int compareCodePoints(const QList<uint>& a, const QList<uint>& b) {
    const auto [left, right] = std::ranges::mismatch(a, b);
    // A differing code point decides; when one text is a prefix of the other, the shorter comes
    // first, e.g. "app" before "apple".
    if (left != a.end() && right != b.end()) {
        return *left < *right ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace

int plainCompare(const QString& a, const QString& b) {
    return compareCodePoints(codePoints(a), codePoints(b));
}

void sortApps(std::vector<ferrow::InstalledApp>& apps, AppSortKey key, bool ascending) {
    if (key == AppSortKey::size) {
        // The arguments are swapped for descending and the test stays strict, so equal sizes keep
        // their order in both directions.
        std::ranges::stable_sort(apps, [ascending](const auto& a, const auto& b) {
            return ascending ? a.size < b.size : b.size < a.size;
        });
        return;
    }
    sortByName(
        apps, [](const ferrow::InstalledApp& app) { return QString::fromStdString(app.name); },
        ascending);
}

} // namespace brimvale
