#include "clutter/ClutterActionBar.h"

#include "clutter/ClutterRemovals.h"
#include "clutter/ClutterTexts.h"
#include "common/BusySpinner.h"
#include "design/results/ActionBar.h"
#include "design/results/CheckAllButtons.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/text/TextView.h"
#include "models/AppModel.h"

#include <QHBoxLayout>

namespace brimvale {
namespace {

using Tab = ClutterModel::Tab;

QStringList toStrings(const std::vector<std::string>& paths) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(paths.size()));
    for (const auto& path : paths) {
        list.push_back(QString::fromStdString(path));
    }
    return list;
}

} // namespace

ClutterActionBar::ClutterActionBar(AppModel& app, Tab tab, ClutterRemovals& removals,
                                   QWidget* parent)
    : QWidget(parent), app_(app), tab_(tab), removals_(removals) {
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);

    auto* leading = new QWidget;
    leadingRow_ = new QHBoxLayout(leading);
    leadingRow_->setContentsMargins(0, 0, 0, 0);
    leadingRow_->setSpacing(12);
    selectionText_ = new TextView;
    leadingRow_->addWidget(selectionText_, 0, Qt::AlignVCenter);

    auto* actions = new QWidget;
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(10);
    spinner_ = new BusySpinner(16);
    actionRow->addWidget(spinner_, 0, Qt::AlignVCenter);
    removeButton_ = new PrimaryButton(tab_ == Tab::icloud ? QString() : tr("Move to Trash"));
    actionRow->addWidget(removeButton_, 0, Qt::AlignVCenter);
    connect(removeButton_, &QAbstractButton::clicked, this, [this] { removals_.remove(tab_); });
    root->addWidget(new ActionBar(leading, actions));

    ClutterModel& clutter = app_.clutter();
    // The lists Check All and Uncheck All work on follow the files and the filter.
    for (const auto signal :
         {&ClutterModel::largeFilesChanged, &ClutterModel::duplicatesChanged,
          &ClutterModel::icloudFilesChanged, &ClutterModel::kindFilterChanged}) {
        connect(&clutter, signal, this, [this] {
            remakeCheckAll();
            refreshSelection();
        });
    }
    connect(&clutter, &ClutterModel::selectedChanged, this, &ClutterActionBar::refreshSelection);
    connect(&clutter, &ClutterModel::isRemovingChanged, this, &ClutterActionBar::refreshButton);
    connect(&removals_, &ClutterRemovals::pendingChanged, this, &ClutterActionBar::refreshButton);
    remakeCheckAll();
    refreshSelection();
}

void ClutterActionBar::remakeCheckAll() {
    const ClutterModel& clutter = app_.clutter();
    tabIds_ = clutter.allIDs(tab_);
    tabTexts_ = toStrings(tabIds_);
    // On Large & Old and iCloud Downloads both buttons work on the same list.
    const QStringList checkable =
        tab_ == Tab::duplicates ? toStrings(clutter.checkableIDs(tab_)) : tabTexts_;
    delete checkAll_;
    checkAll_ = new CheckAllButtons(checkable, tabTexts_);
    leadingRow_->insertWidget(0, checkAll_, 0, Qt::AlignVCenter);
    connect(checkAll_, &CheckAllButtons::selectionEdited, this,
            [this](const QSet<QString>& edited) {
                // The buttons only change the tab's own paths; every other check stays.
                std::set<std::string> selected = app_.clutter().selected();
                for (std::size_t i = 0; i < tabIds_.size(); ++i) {
                    if (edited.contains(tabTexts_.at(static_cast<qsizetype>(i)))) {
                        selected.insert(tabIds_[i]);
                    } else {
                        selected.erase(tabIds_[i]);
                    }
                }
                app_.clutter().setSelected(std::move(selected));
            });
}

void ClutterActionBar::refreshSelection() {
    const ClutterModel& clutter = app_.clutter();
    const std::set<std::string>& selected = clutter.selected();
    // The buttons look only at their own lists, so they are handed the tab's checked paths.
    QSet<QString> selection;
    for (std::size_t i = 0; i < tabIds_.size(); ++i) {
        if (selected.contains(tabIds_[i])) {
            selection.insert(tabTexts_.at(static_cast<qsizetype>(i)));
        }
    }
    checkAll_->setSelection(selection);

    int count = 0;
    std::int64_t size = 0;
    const auto add = [&](const std::vector<ferrow::ClutterFile>& files) {
        for (const auto& file : files) {
            if (selected.contains(file.url)) {
                ++count;
                size += file.size;
            }
        }
    };
    switch (tab_) {
    case Tab::large:
        add(clutter.largeFiles()); // every kind, whatever the filter shows
        break;
    case Tab::duplicates:
        for (const auto& set : clutter.duplicates()) {
            add(set.files);
        }
        break;
    case Tab::icloud:
        add(clutter.icloudFiles());
        break;
    }
    selectedCount_ = count;
    selectionText_->setText(tr("%1 selected · ").arg(count) + cluttertexts::bytes(size));
    if (tab_ == Tab::icloud) {
        removeButton_->setText(tr("Remove %1 Downloads").arg(count));
        removeButton_->updateGeometry();
    }
    refreshButton();
}

void ClutterActionBar::refreshButton() {
    const bool removing = app_.clutter().isRemoving() || removals_.pending();
    spinner_->setVisible(removing);
    removeButton_->setEnabled(selectedCount_ > 0 && !removing);
}

} // namespace brimvale
