#pragma once

#include <QWidget>

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

class QBoxLayout;

namespace brimvale {

// The rows of a list of widgets in a box layout, one per key (a path, an id), kept in the order of
// the list and brought to a new list in place: a row whose key stays keeps its widget (and with
// it the keyboard focus and its check), a key that goes takes its row away, a new key gets a new
// row where the list wants it. Only a list that is new as a whole makes every row again.
class KeyedRows {
public:
    // What bringing a list in did.
    struct Change {
        int kept = 0;
        int made = 0;
        int dropped = 0;
        // No row stayed and some were made: the list is a new one (a scroll may go to the top).
        bool anew() const { return kept == 0 && made > 0; }
        // Rows came or went (the kept rows may have changed on their own).
        bool rowsChanged() const { return made > 0 || dropped > 0; }
    };

    // Makes the row of the item at an index of the list.
    using Make = std::function<QWidget*(std::size_t index)>;
    // Brings a kept row to the item at an index of the list (the row tells what changed).
    using Update = std::function<void(std::size_t index, QWidget* row)>;

    // The rows go into `layout` from its item `first` on; what lies before them stays.
    explicit KeyedRows(QBoxLayout* layout, int first = 0);

    // Whether a list of keys `coming` follows the `listed` one in place: every key listed stays or
    // every key coming was listed (rows went, rows came, rows changed). Otherwise it is a new list.
    static bool changesInPlace(const std::set<std::string>& listed,
                               const std::set<std::string>& coming);

    // Brings the rows to `keys`, in order. A key listed more than once keeps its rows in the
    // order they come. When the list does not change in place (see changesInPlace), every row is
    // made again.
    Change setKeys(const std::vector<std::string>& keys, const Make& make, const Update& update);

    int count() const { return static_cast<int>(rows_.size()); }
    QWidget* row(std::size_t index) const { return rows_.at(index).widget; }
    const std::string& key(std::size_t index) const { return rows_.at(index).key; }

private:
    struct Row {
        std::string key;
        QWidget* widget = nullptr;
    };

    // Puts the rows not `placed` in the order of Tab where the list has them.
    void keepTabOrder(std::vector<bool> placed);

    QBoxLayout* layout_;
    int first_;
    std::vector<Row> rows_;
};

} // namespace brimvale
