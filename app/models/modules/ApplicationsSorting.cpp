#include "models/modules/ApplicationsSorting.h"

#include <QList>

#include <algorithm>
#include <numeric>

namespace brimvale {
namespace {

QList<uint> codePoints(const QString& text) {
    return text.normalized(QString::NormalizationForm_C).toUcs4();
}

int compareCodePoints(const QList<uint>& a, const QList<uint>& b) {
    const auto [left, right] = std::ranges::mismatch(a, b);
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
        std::ranges::stable_sort(apps, [ascending](const auto& a, const auto& b) {
            return ascending ? a.size < b.size : b.size < a.size;
        });
        return;
    }
    // Each name is normalised once, not at every comparison.
    std::vector<QList<uint>> keys;
    keys.reserve(apps.size());
    for (const auto& app : apps) {
        keys.push_back(codePoints(QString::fromStdString(app.name)));
    }
    std::vector<std::size_t> order(apps.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) {
        const int compared = compareCodePoints(keys[a], keys[b]);
        return ascending ? compared < 0 : compared > 0;
    });
    std::vector<ferrow::InstalledApp> sorted;
    sorted.reserve(apps.size());
    for (const std::size_t index : order) {
        sorted.push_back(std::move(apps[index]));
    }
    apps = std::move(sorted);
}

} // namespace brimvale
