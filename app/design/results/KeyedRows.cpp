#include "design/results/KeyedRows.h"

#include <QBoxLayout>

#include <algorithm>
#include <map>

namespace brimvale {
namespace {

// The widgets of `row` (itself and those inside it) that Tab may reach, in the order of its
// window's focus chain.
std::vector<QWidget*> chainOf(QWidget* row) {
    std::vector<QWidget*> chain;
    QWidget* const start = row->window();
    for (QWidget* each = start->nextInFocusChain(); each != nullptr && each != start;
         each = each->nextInFocusChain()) {
        if ((each == row || row->isAncestorOf(each)) && each->focusPolicy() != Qt::NoFocus) {
            chain.push_back(each);
        }
    }
    return chain;
}

// The widget before `widget` in the focus chain that Tab may reach; null when there is none.
QWidget* reachableBefore(QWidget* widget) {
    for (QWidget* each = widget->previousInFocusChain(); each != nullptr && each != widget;
         each = each->previousInFocusChain()) {
        if (each->focusPolicy() != Qt::NoFocus) {
            return each;
        }
    }
    return nullptr;
}

// Puts the chain of `row` right after `after`, in its own order.
void chainAfter(QWidget* after, QWidget* row) {
    for (QWidget* each : chainOf(row)) {
        QWidget::setTabOrder(after, each);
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
    std::set<const QWidget*> staying;
    for (const Row& row : rows) {
        staying.insert(row.widget);
    }
    for (const Row& row : rows_) {
        if (!staying.contains(row.widget)) {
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

void KeyedRows::keepTabOrder(std::vector<bool> placed) {
    // A row made or moved joins the order of Tab where the list has it: after the rows before
    // it, or else before the first row after it that kept its place.
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        if (placed[index]) {
            continue;
        }
        QWidget* after = nullptr;
        for (std::size_t before = index; before > 0 && after == nullptr; --before) {
            const auto chain = chainOf(rows_[before - 1].widget);
            after = chain.empty() ? nullptr : chain.back();
        }
        for (std::size_t next = index + 1; next < rows_.size() && after == nullptr; ++next) {
            const auto chain = placed[next] ? chainOf(rows_[next].widget) : std::vector<QWidget*>();
            if (!chain.empty()) {
                after = reachableBefore(chain.front());
                if (after == nullptr) {
                    break;
                }
            }
        }
        // A widget of the row itself before the kept one: the row is in its place already.
        QWidget* row = rows_[index].widget;
        if (after != nullptr && after != row && !row->isAncestorOf(after)) {
            chainAfter(after, row);
        }
        placed[index] = true;
    }
}

} // namespace brimvale
