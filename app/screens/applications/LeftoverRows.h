#pragma once

#include "design/results/KeyedRows.h"
#include "host/apps/Leftover.h"

#include <QWidget>

#include <set>
#include <string>
#include <vector>

class QCheckBox;
class QVBoxLayout;

namespace brimvale {

// The files an application created, one row each: a check box, the kind and where it is, and
// its size, with "Show in Folder" on the row's menu. A new list changes the rows in place: a file
// that stays keeps its row (and its box the keyboard focus), a file that goes takes its row away
// and one that comes gets a row; only a list new as a whole makes every row again. A change of
// checks sets the boxes in place.
class LeftoverRows : public QWidget {
    Q_OBJECT
public:
    explicit LeftoverRows(QWidget* parent = nullptr);

    // Brings the rows to `files`; nothing changes when they are the ones listed now.
    KeyedRows::Change setFiles(const std::vector<ferrow::Leftover>& files);
    // Checks the boxes of the paths in `selection` and unchecks the others, without a toggle.
    void setSelection(const std::set<std::string>& selection);

    const std::vector<ferrow::Leftover>& files() const { return files_; }
    // The row of the file at a place in the list.
    QWidget* row(int index) const;
    // The box of the first row of `path`; null when it is not listed.
    QCheckBox* checkBox(const std::string& path) const;
    // The rows' boxes, in list order.
    std::vector<QCheckBox*> checkBoxes() const;

signals:
    // The user checked or unchecked the box of `path`.
    void checkToggled(const std::string& path, bool on);
    void revealRequested(const std::string& path);

private:
    class Row;

    Row* rowAt(std::size_t index) const;

    QVBoxLayout* column_;
    KeyedRows rows_;
    std::vector<ferrow::Leftover> files_;
};

} // namespace brimvale
