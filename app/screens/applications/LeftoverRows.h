#pragma once

#include "host/apps/Leftover.h"

#include <QWidget>

#include <set>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QVBoxLayout;

namespace brimvale {

// The files an application created, one row each: a check box, the kind and where it is, and
// its size, with "Show in Folder" on the row's menu. The rows are made again only for a new list;
// a change of checks sets the boxes in place, so the one the keyboard is on keeps it.
class LeftoverRows : public QWidget {
    Q_OBJECT
public:
    explicit LeftoverRows(QWidget* parent = nullptr);

    // Makes the rows of `files` unless they are the ones listed now; true when it made them.
    bool setFiles(const std::vector<ferrow::Leftover>& files);
    // Checks the boxes of the paths in `selection` and unchecks the others, without a toggle.
    void setSelection(const std::set<std::string>& selection);

    const std::vector<ferrow::Leftover>& files() const { return files_; }
    // The box of the first row of `path`; null when it is not listed.
    QCheckBox* checkBox(const std::string& path) const;
    // The rows' boxes, in list order.
    std::vector<QCheckBox*> checkBoxes() const;

signals:
    // The user checked or unchecked the box of `path`.
    void checkToggled(const std::string& path, bool on);
    void revealRequested(const std::string& path);

private:
    QWidget* makeRow(const ferrow::Leftover& file);

    QVBoxLayout* rows_;
    std::vector<ferrow::Leftover> files_;
    std::vector<std::pair<std::string, QCheckBox*>> checks_;
};

} // namespace brimvale
