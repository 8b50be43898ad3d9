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

TextView* text(const QString& value, qreal size, std::optional<ColorPair> color = std::nullopt) {
    auto* view = new TextView(value);
    view->setTextFont(Fonts::system(size));
    view->setColor(color);
    return view;
}

} // namespace

LeftoverRows::LeftoverRows(QWidget* parent) : QWidget(parent), rows_(new QVBoxLayout(this)) {
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(space::smallGap);
    rows_->addStretch(1);
}

bool LeftoverRows::setFiles(const std::vector<ferrow::Leftover>& files) {
    if (files == files_) {
        return false;
    }
    while (QLayoutItem* item = rows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    checks_.clear();
    files_ = files;
    for (const auto& file : files_) {
        rows_->addWidget(makeRow(file));
    }
    rows_->addStretch(1);
    return true;
}

QWidget* LeftoverRows::makeRow(const ferrow::Leftover& file) {
    auto* row = new QWidget;
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(space::itemGap);
    auto* check = new QCheckBox;
    check->setAccessibleName(pathtexts::shown(file.url));
    connect(check, &QCheckBox::toggled, this,
            [this, path = file.url](bool on) { emit checkToggled(path, on); });
    box->addWidget(check);
    checks_.emplace_back(file.url, check);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    lines->addWidget(text(QString::fromStdString(file.kind), type::callout));
    auto* where = text(pathtexts::abbreviated(file.url), type::badge, palette::ink2);
    where->setElideMode(Qt::ElideMiddle);
    lines->addWidget(where);
    box->addLayout(lines, 1);
    auto* size = new SizeText(file.size, QFont::DemiBold);
    size->setFont(Fonts::system(type::caption));
    box->addWidget(size);
    row->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(row, &QWidget::customContextMenuRequested, this,
            [this, row, path = file.url](const QPoint& at) {
                QMenu menu;
                showRevealAvailability(
                    menu, *menu.addAction(tr("Show in Folder"), this,
                                          [this, path] { emit revealRequested(path); }));
                menu.exec(row->mapToGlobal(at));
            });
    return row;
}

void LeftoverRows::setSelection(const std::set<std::string>& selection) {
    for (const auto& [path, check] : checks_) {
        const QSignalBlocker quiet(check);
        check->setChecked(selection.contains(path));
    }
}

QCheckBox* LeftoverRows::checkBox(const std::string& path) const {
    for (const auto& [listed, check] : checks_) {
        if (listed == path) {
            return check;
        }
    }
    return nullptr;
}

std::vector<QCheckBox*> LeftoverRows::checkBoxes() const {
    std::vector<QCheckBox*> boxes;
    boxes.reserve(checks_.size());
    for (const auto& [path, check] : checks_) {
        boxes.push_back(check);
    }
    return boxes;
}

} // namespace brimvale
