#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QSplitter;
class QStackedLayout;
class QHBoxLayout;

namespace brimvale {

class ActionBar;
class AppModel;
class BusySpinner;
class CheckAllButtons;
class EmptyResult;
class FullDiskAccessBanner;
class ItemPane;
class ModuleHeader;
class PrimaryButton;
class RuleList;
class StorageBar;
class TextView;

// What a junk scan found: the header with the totals, the disk bar and its legend; the rule list
// beside the focused rule's items (or "No junk found"); and the footer that checks items and
// starts the cleanup. `clean` is what the Clean button asks for.
class CleanupResults : public QWidget {
    Q_OBJECT
public:
    CleanupResults(AppModel& app, std::function<void()> clean, QWidget* parent = nullptr);

    ModuleHeader* header() const { return header_; }
    QWidget* scanAgainButton() const { return scanAgain_; }
    StorageBar* storageBar() const { return bar_; }
    QStringList legendTexts() const;
    FullDiskAccessBanner* banner() const { return banner_; }
    EmptyResult* emptyView() const { return empty_; }
    RuleList* ruleList() const { return ruleList_; }
    ItemPane* itemPane() const { return itemPane_; }
    QSplitter* split() const { return split_; }
    ActionBar* actionBar() const { return actionBar_; }
    CheckAllButtons* checkAll() const { return checkAll_; }
    TextView* selectionText() const { return selectionText_; }
    BusySpinner* spinner() const { return spinner_; }
    PrimaryButton* cleanButton() const { return cleanButton_; }
    // Whether the body shows "No junk found".
    bool showsEmpty() const;

    // Enables or disables Clean: also kept off by the owner while a removal is not yet reported.
    void setRemovalPending(bool pending);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshResults();
    void refreshSelection();
    void refreshDisk();
    void refreshBanner();
    void refreshCleaning();
    void remakeCheckAll();

    AppModel& app_;
    std::function<void()> clean_;
    bool removalPending_ = false;
    ModuleHeader* header_;
    QWidget* scanAgain_;
    StorageBar* bar_;
    std::vector<TextView*> legend_;
    FullDiskAccessBanner* banner_;
    QStackedLayout* body_;
    EmptyResult* empty_;
    QSplitter* split_;
    RuleList* ruleList_;
    ItemPane* itemPane_;
    ActionBar* actionBar_;
    QHBoxLayout* leadingRow_;
    CheckAllButtons* checkAll_ = nullptr;
    TextView* selectionText_;
    BusySpinner* spinner_;
    PrimaryButton* cleanButton_;
};

} // namespace brimvale
