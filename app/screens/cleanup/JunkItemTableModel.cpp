#include "cleanup/JunkItemTableModel.h"

#include "core/ByteFormat.h"
#include "core/RelativeDate.h"
#include "host/walker/Paths.h"
#include "models/kit/Pools.h"
#include "models/modules/CleanupModel.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <chrono>
#include <numeric>

namespace brimvale {
namespace {

std::vector<CheckTableModel::Column> itemColumns() {
    const auto leading = Qt::AlignLeft | Qt::AlignVCenter;
    return {
        {QString(), 22, 22, false, false, Qt::AlignCenter},
        {QObject::tr("Name"), 320, 220, true, true, leading},
        {QObject::tr("Modified"), 120, 90, false, false, leading},
        {QObject::tr("Safety"), 70, 70, false, false, leading},
        {QObject::tr("Size"), 84, 70, true, false, Qt::AlignRight | Qt::AlignVCenter},
    };
}

// Names compare as a person reads them, in the user's language; the plain "C" locale has no such
// rules, so English ones stand in for it.
std::vector<int> nameRanksOf(const std::vector<ferrow::JunkItem>& items) {
    QLocale locale;
    if (locale.language() == QLocale::C) {
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    }
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(items.size());
    for (const auto& each : items) {
        keys.push_back(collator.sortKey(QString::fromStdString(each.name)));
    }
    // Each item's place in name order (equal names share one), so sorting compares integers.
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, [&keys](int a, int b) {
        return keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]) < 0;
    });
    std::vector<int> ranks(keys.size());
    int rank = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto item = static_cast<std::size_t>(order[i]);
        if (i > 0 && keys[static_cast<std::size_t>(order[i - 1])].compare(keys[item]) != 0) {
            ++rank;
        }
        ranks[item] = rank;
    }
    return ranks;
}

} // namespace

JunkItemTableModel::JunkItemTableModel(CleanupModel& cleanup, Items items, QObject* parent)
    : CheckTableModel(itemColumns(), parent), cleanup_(cleanup) {
    setInitialSort(size, Qt::DescendingOrder);
    setItems(std::move(items));
    connect(&cleanup_, &CleanupModel::selectedChanged, this, [this] { checksChanged(); });
}

void JunkItemTableModel::setItems(Items items) {
    items_ = items ? std::move(items) : std::make_shared<const std::vector<ferrow::JunkItem>>();
    nameKeys_.reset();
    pendingKeys_.reset();
    if (items_->size() > 1) {
        pendingKeys_ =
            detached(Priority::userInitiated, [shared = items_] { return nameRanksOf(*shared); });
    }
    resetRows();
}

QString JunkItemTableModel::modifiedText(const ferrow::JunkItem& item) {
    if (!item.modified) {
        return QStringLiteral("\u2014");
    }
    return QString::fromStdString(
        ferrow::relativeDateText(*item.modified, std::chrono::system_clock::now()));
}

int JunkItemTableModel::sourceCount() const {
    return static_cast<int>(items_->size());
}

bool JunkItemTableModel::isChecked(int source) const {
    return cleanup_.selected().contains(item(source).url);
}

void JunkItemTableModel::setChecked(int source, bool checked) {
    cleanup_.setChecked(item(source).url, checked);
}

void JunkItemTableModel::prepareSort(int column) {
    if (column != name || nameKeys_) {
        return;
    }
    // The keys under way are waited for (taken over here when their job has not started yet):
    // never slower than making them again.
    nameKeys_ = pendingKeys_ ? pendingKeys_->takeResult() : nameRanksOf(*items_);
    pendingKeys_.reset();
}

bool JunkItemTableModel::lessThan(int column, int a, int b) const {
    if (column == name && nameKeys_) {
        return (*nameKeys_)[static_cast<std::size_t>(a)] <
               (*nameKeys_)[static_cast<std::size_t>(b)];
    }
    const auto& items = *items_;
    return items[static_cast<std::size_t>(a)].size < items[static_cast<std::size_t>(b)].size;
}

QVariant JunkItemTableModel::cellData(int column, int source, int role) const {
    const ferrow::JunkItem& shown = item(source);
    if (role == Qt::ToolTipRole && column == name) {
        return QString::fromStdString(ferrow::paths::abbreviatedPath(shown.url));
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (column) {
    case name:
        return QString::fromStdString(shown.name);
    case modified:
        return modifiedText(shown);
    case safety:
        return QString::fromStdString(std::string(ferrow::title(shown.safety)));
    case size:
        return QString::fromStdString(ferrow::bytesString(shown.size));
    default:
        return {};
    }
}

} // namespace brimvale
