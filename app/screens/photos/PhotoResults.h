#pragma once

#include "models/modules/PhotosModel.h"
#include "screens/common/ListedItems.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QMessageBox;
class QScrollArea;
class QVBoxLayout;

namespace brimvale {

class AppModel;
class BusySpinner;
class CheckAllPair;
class EmptyResult;
class ModuleHeader;
class ResultsHeader;
class PhotoGrid;
class PhotoGroupRow;
class PhotoSetList;
class PrimaryButton;
class SecondaryButton;
class SegmentedControl;
class TextView;
class ThumbnailCache;

// A finished photo scan: the library totals with "Scan Again", the five tabs with their counts,
// the chosen tab's sets or photos, and the bar with the marked photos and "Delete". Deleting asks
// first (the library here has no confirmation of its own) with the count and size of the marked
// photos; the application state reports the outcome. "Delete" is off while the question is open
// and while a deletion runs until it is reported, when the spinner turns.
class PhotoResults : public QWidget {
    Q_OBJECT
public:
    PhotoResults(AppModel& app, ThumbnailCache& thumbnails, QWidget* parent = nullptr);

    // A tab's segment text: its label and its count of sets or photos.
    static QString segmentText(PhotosModel::Tab tab, const ferrow::PhotoScanResult& result);

    ModuleHeader* header() const;
    SecondaryButton* scanAgainButton() const { return scanAgain_; }
    SegmentedControl* tabs() const { return tabs_; }
    // The chosen tab's check buttons, or null when the tab is empty.
    CheckAllPair* checkButtons() const { return checkButtons_; }
    TextView* captionView() const { return caption_; }
    // The set list, or null when the tab shows photos or nothing.
    PhotoSetList* setList() const { return setList_; }
    // The rows of the set list showing a set now (those in view and next to it), or none.
    std::vector<PhotoGroupRow*> rows() const;
    PhotoGrid* grid() const { return grid_; }
    EmptyResult* emptyResult() const { return empty_; }
    QScrollArea* scroller() const { return scroller_; }
    TextView* summaryView() const { return summary_; }
    PrimaryButton* deleteButton() const { return delete_; }
    BusySpinner* spinner() const { return spinner_; }
    // The open question before a deletion, if any.
    QMessageBox* confirmation() const;

private:
    void rebuildContent();
    // The tab's content with its check buttons (over `listed_`) and caption above the list that
    // follows.
    QVBoxLayout* startList(const QString& caption);
    void buildGroupList(const std::vector<ferrow::PhotoGroup>& groups, const QString& emptyTitle);
    void buildGrid(const std::vector<ferrow::PhotoItem>& items, const QString& emptyTitle);
    void showEmpty(const QString& title);
    void refreshHeader();
    void refreshSelection();
    void askToDelete();
    void deleteMarked();

    AppModel& app_;
    PhotosModel& model_;
    ThumbnailCache& thumbnails_;
    ResultsHeader* header_;
    SecondaryButton* scanAgain_;
    SegmentedControl* tabs_;
    QVBoxLayout* contentLayout_;
    QWidget* content_ = nullptr;
    // The photos of the tab shown: Check All adds all but the best of each set, Uncheck All
    // takes them all out.
    ListedItems listed_;
    CheckAllPair* checkButtons_ = nullptr;
    TextView* caption_ = nullptr;
    QScrollArea* scroller_ = nullptr;
    PhotoSetList* setList_ = nullptr;
    PhotoGrid* grid_ = nullptr;
    EmptyResult* empty_ = nullptr;
    TextView* summary_;
    PrimaryButton* delete_;
    BusySpinner* spinner_;
    QPointer<QMessageBox> confirmation_;
    // Whether the question before a deletion is open.
    bool asking_ = false;
};

} // namespace brimvale
