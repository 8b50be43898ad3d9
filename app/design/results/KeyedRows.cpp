#include "design/results/KeyedRows.h"

#include <QBoxLayout>

#include <algorithm>
#include <map>

namespace brimvale {
namespace {

// `row` and the widgets inside it, in the order of its window's focus chain.
std::vector<QWidget*> chainOf(QWidget* row) {
    std::vector<QWidget*> chain;
    QWidget* const start = row->window();
    for (QWidget* each = start->nextInFocusChain(); each != nullptr && each != start;
         each = each->nextInFocusChain()) {
        if (each == row || row->isAncestorOf(each)) {
            chain.push_back(each);
        }
    }
    return chain;
}

// Puts the chain of `row` right after `after`, in its own order.
void chainAfter(QWidget* after, QWidget* row) {
    for (QWidget* each : chainOf(row)) {
        if (each != after) {
            QWidget::setTabOrder(after, each);
        }
        after = each;
    }
}

} // namespace

KeyedRows::KeyedRows(QBoxLayout* layout, int first) : layout_(layout), first_(first) {}

bool KeyedRows::changesInPlace(const std::set<std::string>& listed,
                               const std::set<std::string>& coming) {
    return std::ranges::includes(listed, coming) || std::ranges::includes(coming, listed);
}

KeyedRows::Change KeyedRows::setKeys(const std::vector<std::string>& keys, const Make& make,
                                     const Update& update) {
    std::set<std::string> listed;
    for (const Row& row : rows_) {
        listed.insert(row.key);
    }
    const bool inPlace = changesInPlace(listed, std::set<std::string>(keys.begin(), keys.end()));

    // The rows each key may keep, in list order.
    std::map<std::string, std::vector<QWidget*>> keepable;
    if (inPlace) {
        for (auto row = rows_.rbegin(); row != rows_.rend(); ++row) {
            keepable[row->key].push_back(row->widget);
        }
    }
    std::vector<Row> rows;
    rows.reserve(keys.size());
    // The rows that came or moved, whose place in the order of Tab is set once all are in.
    std::vector<bool> placed(keys.size(), true);
    Change change;
    for (const std::string& key : keys) {
        QWidget* kept = nullptr;
        if (const auto found = keepable.find(key);
            found != keepable.end() && !found->second.empty()) {
            kept = found->second.back();
            found->second.pop_back();
        }
        rows.push_back({key, kept});
    }
    for (const Row& row : rows_) {
        const bool stays = std::ranges::any_of(
            rows, [&row](const Row& each) { return each.widget == row.widget; });
        if (!stays) {
            layout_->removeWidget(row.widget);
            delete row.widget;
            ++change.dropped;
        }
    }
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const int at = first_ + static_cast<int>(index);
        Row& row = rows[index];
        if (row.widget == nullptr) {
            row.widget = make(index);
            layout_->insertWidget(at, row.widget);
            placed[index] = false;
            ++change.made;
            continue;
        }
        ++change.kept;
        // A kept row that the list wants elsewhere moves there, the same widget.
        if (const QLayoutItem* item = layout_->itemAt(at);
            item == nullptr || item->widget() != row.widget) {
            layout_->removeWidget(row.widget);
            layout_->insertWidget(at, row.widget);
            placed[index] = false;
        }
        update(index, row.widget);
    }
    rows_ = std::move(rows);
    if (change.kept > 0) {
        keepTabOrder(placed);
    }
    return change;
}

void KeyedRows::keepTabOrder(const std::vector<bool>& placed) {
    // A row made or moved joins the order of Tab where the list has it: after the row before it,
    // or before the first row that kept its place.
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        if (placed[index]) {
            continue;
        }
        QWidget* after = nullptr;
        if (index > 0) {
            after = chainOf(rows_[index - 1].widget).back();
        } else if (const auto next = std::ranges::find(placed, true); next != placed.end()) {
            QWidget* first =
                chainOf(rows_[static_cast<std::size_t>(next - placed.begin())].widget).front();
            after = first->previousInFocusChain();
        }
        if (after != nullptr) {
            chainAfter(after, rows_[index].widget);
        }
    }
}

} // namespace brimvale
