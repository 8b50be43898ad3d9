/*
 * Keeps one Row widget per leftover file in a column. The rows are keyed by path through
 * KeyedRows, so setFiles can add, drop or refresh rows instead of rebuilding them. Rows pass check
 * toggles and "Show in Folder" on as LeftoverRows signals that carry the path. setSelection writes
 * checks back while signals are blocked, so changes made in code never come back as checkToggled.
 * The row factories read files_ by index, so files_ must hold the new list before setKeys runs.
 */
#include "screens/applications/LeftoverRows.h"

#include "design/results/SizeText.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/text/TextView.h"
#include "models/PathTexts.h"
#include "screens/common/RevealAvailability.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

// This helper makes a TextView with the system font at `size` and passes the optional colour
// through, nullopt by default.
TextView* text(const QString& value, qreal size, std::optional<ColorPair> color = std::nullopt) {
    auto* view = new TextView(value);
    view->setTextFont(Fonts::system(size));
    view->setColor(color);
    return view;
}

} // namespace

// One file: its box, its kind over where it is, and its size. The path is the row's for good;
// the kind and the size follow the file.
class LeftoverRows::Row final : public QWidget {
public:
    // path_ is fixed here and is the row's key. showFile later updates only the kind and the size.
    Row(LeftoverRows& rows, const ferrow::Leftover& file)
        : path_(file.url), check_(new QCheckBox),
          kind_(text(QString::fromStdString(file.kind), type::callout)),
          size_(new SizeText(file.size, QFont::DemiBold)) {
        auto* box = new QHBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(space::itemGap);
        check_->setAccessibleName(pathtexts::shown(file.url));
        // The lambda captures a copy of the path and uses the LeftoverRows as its context object,
        // so the connection also ends when that widget is destroyed.
        connect(check_, &QCheckBox::toggled, &rows,
                [&rows, path = file.url](bool on) { emit rows.checkToggled(path, on); });
        box->addWidget(check_);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(0);
        lines->addWidget(kind_);
        auto* where = text(pathtexts::abbreviated(file.url), type::badge, palette::ink2);
        where->setElideMode(Qt::ElideMiddle);
        lines->addWidget(where);
        box->addLayout(lines, 1);
        size_->setFont(Fonts::system(type::caption));
        box->addWidget(size_);
        setContextMenuPolicy(Qt::CustomContextMenu);
        // A fresh menu is built on the stack for each request and run modally with exec. Its
        // action emits revealRequested with a copy of path_.
        connect(this, &QWidget::customContextMenuRequested, &rows, [this, &rows](const QPoint& at) {
            QMenu menu;
            showRevealAvailability(
                menu, *menu.addAction(LeftoverRows::tr("Show in Folder"), &rows,
                                      [&rows, path = path_] { emit rows.revealRequested(path); }));
            menu.exec(mapToGlobal(at));
        });
    }

    const std::string& path() const { return path_; }
    QCheckBox* check() const { return check_; }
    void showFile(const ferrow::Leftover& file) {
        kind_->setText(QString::fromStdString(file.kind));
        size_->setBytes(file.size);
    }

private:
    std::string path_;
    QCheckBox* check_;
    TextView* kind_;
    SizeText* size_;
};

LeftoverRows::LeftoverRows(QWidget* parent)
    : QWidget(parent), column_(new QVBoxLayout(this)), rows_(column_) {
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(space::smallGap);
    // The trailing stretch keeps the rows packed at the top of the column.
    column_->addStretch(1);
}

KeyedRows::Change LeftoverRows::setFiles(const std::vector<ferrow::Leftover>& files) {
    // An identical list returns an empty Change and leaves every row and box untouched.
    if (files == files_) {
        return {};
    }
    // files_ is stored before setKeys because both lambdas below index into it, not into `files`.
    files_ = files;
    std::vector<std::string> paths;
    paths.reserve(files_.size());
    for (const auto& file : files_) {
        paths.push_back(file.url);
    }
    // The keys are the paths in list order. The first lambda builds a Row for a new key; the
    // second refreshes the kind and size of a row that is kept.
    return rows_.setKeys(
        paths, [this](std::size_t index) -> QWidget* { return new Row(*this, files_[index]); },
        [this](std::size_t index, QWidget* row) {
            static_cast<Row*>(row)->showFile(files_[index]);
        });
}

LeftoverRows::Row* LeftoverRows::rowAt(std::size_t index) const {
    // The cast holds because every row in rows_ was made by the factory in setFiles as a Row.
    return static_cast<Row*>(rows_.row(index));
}

QWidget* LeftoverRows::row(int index) const {
    // An index outside 0 to count-1, including a negative one, returns null.
    return index >= 0 && index < rows_.count() ? rows_.row(static_cast<std::size_t>(index))
                                               : nullptr;
}

void LeftoverRows::setSelection(const std::set<std::string>& selection) {
    for (std::size_t index = 0; index < static_cast<std::size_t>(rows_.count()); ++index) {
        const Row* row = rowAt(index);
        // The blocker stops toggled for this one box, so setting checks in code never emits
        // checkToggled.
        const QSignalBlocker quiet(row->check());
        row->check()->setChecked(selection.contains(row->path()));
    }
}

QCheckBox* LeftoverRows::checkBox(const std::string& path) const {
    // A linear scan over the rows that returns the first row whose path matches.
    for (std::size_t index = 0; index < static_cast<std::size_t>(rows_.count()); ++index) {
        if (rowAt(index)->path() == path) {
            return rowAt(index)->check();
        }
    }
    return nullptr;
}

std::vector<QCheckBox*> LeftoverRows::checkBoxes() const {
    std::vector<QCheckBox*> boxes;
    boxes.reserve(static_cast<std::size_t>(rows_.count()));
    for (std::size_t index = 0; index < static_cast<std::size_t>(rows_.count()); ++index) {
        boxes.push_back(rowAt(index)->check());
    }
    return boxes;
}

} // namespace brimvale
