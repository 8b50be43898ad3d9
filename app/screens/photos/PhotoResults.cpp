/*
 * Shows a finished photo scan: a header with library totals and per-tab counts, one content widget
 * for the chosen tab, and an action bar for the marked photos. Model signals drive the refreshes:
 * a new result refreshes the header, content and selection, a tab change rebuilds the content, and
 * selection or photo-removal changes refresh the bar. rebuildContent discards the old content and
 * resets every per-tab pointer and `listed_`. Either buildGroupList or buildGrid then fills them,
 * each ending in startList or showEmpty, which create `content_`. Deleting runs askToDelete, then
 * the confirmation, then deleteMarked, with `asking_` holding "Delete" off in between.
 */
#include "screens/photos/PhotoResults.h"

#include "core/Paths.h"
#include "core/Sum.h"
#include "design/chrome/SegmentedControl.h"
#include "design/progress/BusySpinner.h"
#include "design/results/ActionBar.h"
#include "design/results/CheckAllPair.h"
#include "design/results/EmptyResult.h"
#include "design/results/ResultsHeader.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/surfaces/ClearScroll.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "models/AppModel.h"
#include "models/DisplayText.h"
#include "models/LastCopies.h"
#include "models/PathTexts.h"
#include "models/RemovalFlow.h"
#include "screens/common/Confirmation.h"
#include "screens/common/ConfirmationTexts.h"
#include "screens/photos/PhotoGrid.h"
#include "screens/photos/PhotoGroupRow.h"
#include "screens/photos/PhotoSetList.h"
#include "screens/photos/PhotoTexts.h"
#include "screens/photos/ThumbnailCache.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLocale>
#include <QMessageBox>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

using Tab = PhotosModel::Tab;

} // namespace

// Set tabs count groups and the other tabs count single items. For example, three duplicate groups
// give the duplicates label followed by "(3)".
QString PhotoResults::segmentText(Tab tab, const ferrow::PhotoScanResult& result) {
    std::size_t count = 0;
    switch (tab) {
    case Tab::similar:
        count = result.similarGroups().size();
        break;
    case Tab::duplicates:
        count = result.duplicateGroups().size();
        break;
    case Tab::screenshots:
        count = result.screenshots.size();
        break;
    case Tab::videos:
        count = result.largeVideos.size();
        break;
    case Tab::blurry:
        count = result.blurry.size();
        break;
    }
    // The pattern is translatable, so a locale can reorder the label and the count.
    return QCoreApplication::translate("PhotoResults", "%1 (%2)")
        .arg(PhotosModel::label(tab), QString::number(count));
}

// Builds the header, an empty content slot and the action bar, wires the signals, then runs the
// three refreshes once so the first paint matches the model.
PhotoResults::PhotoResults(AppModel& app, ThumbnailCache& thumbnails, QWidget* parent)
    : QWidget(parent), app_(app), model_(app.photos()), thumbnails_(thumbnails) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    scanAgain_ = new SecondaryButton(tr("Scan Again"));
    header_ = new ResultsHeader(tr("Photos"), {}, {scanAgain_});
    QStringList labels;
    // Labels follow `allTabs` order, so a segment's index is the tab's position in `allTabs`; the
    // `picked` handler and rebuildContent both rely on this.
    for (const Tab tab : PhotosModel::allTabs) {
        labels << PhotosModel::label(tab);
    }
    // These first labels carry no counts; refreshHeader replaces them with segmentText.
    tabs_ = new SegmentedControl(labels, SegmentedControl::Look::capsules);
    header_->addRow(tabs_);
    layout->addWidget(header_);

    // Holds one content widget at a time and takes all spare height (stretch 1).
    contentLayout_ = new QVBoxLayout;
    contentLayout_->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(contentLayout_, 1);

    // The spinner goes with the summary: the delete button is the bar's action widget itself,
    // so the bar places it by its capsule and keeps the room of its glow.
    auto* leading = new QWidget;
    auto* leadingLayout = new QHBoxLayout(leading);
    leadingLayout->setContentsMargins(0, 0, 0, 0);
    leadingLayout->setSpacing(space::rowGap);
    summary_ = new TextView;
    // At the narrowest window the sentence takes a second line rather than losing its end.
    summary_->setWordWrap(true);
    leadingLayout->addWidget(summary_, 0, Qt::AlignVCenter);
    spinner_ = new BusySpinner(16);
    leadingLayout->addWidget(spinner_, 0, Qt::AlignVCenter);
    // Starts at zero; refreshSelection rewrites the text with the real count.
    delete_ = new PrimaryButton(tr("Delete %1 Items").arg(0), true);
    layout->addWidget(new ActionBar(leading, delete_));

    connect(scanAgain_, &QAbstractButton::clicked, this, [this] { model_.scan(); });
    // `at` throws on an index outside `allTabs` instead of reading past its end.
    connect(tabs_, &SegmentedControl::picked, this, [this](int index) {
        model_.setTab(PhotosModel::allTabs.at(static_cast<std::size_t>(index)));
    });
    connect(delete_, &QAbstractButton::clicked, this, &PhotoResults::askToDelete);
    // A tab change leaves the totals and counts untouched, so only the content is rebuilt.
    connect(&model_, &PhotosModel::tabChanged, this, &PhotoResults::rebuildContent);
    // Content is rebuilt before the selection is refreshed, so the check-button counts come from
    // the new tab's `listed_`.
    connect(&model_, &PhotosModel::resultChanged, this, [this] {
        refreshHeader();
        rebuildContent();
        refreshSelection();
    });
    connect(&model_, &PhotosModel::selectedChanged, this, &PhotoResults::refreshSelection);
    // Removals of other modules are ignored; only the photos removal changes the spinner and the
    // button.
    connect(&app_.removals(), &RemovalFlow::pendingChanged, this, [this](Module module) {
        if (module == Module::photos) {
            refreshSelection();
        }
    });

    refreshHeader();
    rebuildContent();
    refreshSelection();
}

ModuleHeader* PhotoResults::header() const {
    return header_->header();
}

QMessageBox* PhotoResults::confirmation() const {
    return confirmation_;
}

// `%Ln` picks the plural form and groups digits by locale. For example, 1234 items read "1,234
// items" in English.
void PhotoResults::refreshHeader() {
    const auto& result = model_.result();
    header_->setSummary(tr("%1 · %2 in your library")
                            .arg(tr("%Ln item(s)", nullptr, static_cast<int>(result.totalCount)),
                                 phototexts::bytes(result.totalBytes)));
    // Every segment is relabelled, not only the current one, because a new result changes all the
    // counts.
    for (std::size_t i = 0; i < PhotosModel::allTabs.size(); ++i) {
        tabs_->setLabel(static_cast<int>(i), segmentText(PhotosModel::allTabs[i], result));
    }
}

// The bar's whole state is derived here from the selection, the pending photos removal and
// `asking_`. "Delete" is enabled only with at least one mark, no photos removal pending and no
// question open.
void PhotoResults::refreshSelection() {
    const int count = static_cast<int>(model_.selected().size());
    summary_->setText(phototexts::selectionSummary(count, model_.selectedSize()));
    delete_->setText(tr("Delete %1 Items").arg(count));
    const bool deleting = app_.removals().isPending(Module::photos);
    delete_->setEnabled(count > 0 && !deleting && !asking_);
    spinner_->setVisible(deleting);
    // `checkButtons_` is null while the tab shows the empty result.
    if (checkButtons_) {
        checkButtons_->setCounts(listed_.totals(model_.selected()).counts);
    }
}

void PhotoResults::rebuildContent() {
    const Tab tab = model_.tab();
    // This finds the tab's position in `allTabs`, the same order used for the segments.
    const auto index = std::ranges::find(PhotosModel::allTabs, tab) - PhotosModel::allTabs.begin();
    tabs_->setCurrent(static_cast<int>(index));
    if (content_) {
        contentLayout_->removeWidget(content_);
        // deleteLater defers destruction until control returns to the event loop, so a widget
        // still in a call up the stack is not destroyed under it.
        content_->deleteLater();
    }
    // Every per-tab pointer is reset, so the accessors return null for parts the new tab lacks.
    content_ = nullptr;
    checkButtons_ = nullptr;
    listed_.clear();
    caption_ = nullptr;
    scroller_ = nullptr;
    setList_ = nullptr;
    grid_ = nullptr;
    empty_ = nullptr;
    const auto& result = model_.result();
    // Each branch leaves `content_` set, through startList or showEmpty.
    switch (tab) {
    case Tab::similar:
        buildGroupList(result.similarGroups(), tr("No look-alike sets"));
        break;
    case Tab::duplicates:
        buildGroupList(result.duplicateGroups(), tr("No duplicate photos"));
        break;
    case Tab::screenshots:
        buildGrid(result.screenshots, tr("No screenshots"));
        break;
    case Tab::videos:
        buildGrid(result.largeVideos, tr("No large videos"));
        break;
    case Tab::blurry:
        buildGrid(result.blurry, tr("No blurry photos"));
        break;
    }
    contentLayout_->addWidget(content_);
    // Check-button counts must match the new `listed_`.
    refreshSelection();
}

// A centred empty result between equal stretches. No check buttons or caption are made, so those
// pointers stay null.
void PhotoResults::showEmpty(const QString& title) {
    content_ = new QWidget;
    auto* layout = new QVBoxLayout(content_);
    layout->addStretch(1);
    empty_ = new EmptyResult(title, tr("Nothing to review here."));
    layout->addWidget(empty_, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

// Makes the content widget with a bar inset by the page margin: check buttons on the left, caption
// on the right. The caller adds its scroller to the returned layout.
QVBoxLayout* PhotoResults::startList(const QString& caption) {
    content_ = new QWidget;
    auto* layout = new QVBoxLayout(content_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(space::itemGap);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(space::pageMargin, 0, space::pageMargin, 0);
    checkButtons_ = new CheckAllPair;
    bar->addWidget(checkButtons_, 0, Qt::AlignVCenter);
    bar->addStretch(1);
    caption_ = new TextView(caption);
    caption_->setTextFont(Fonts::system(type::callout));
    caption_->setColor(palette::ink2);
    bar->addWidget(caption_, 0, Qt::AlignVCenter);
    layout->addLayout(bar);
    // Both handlers compute the new selection in `listed_` from the current one and hand it to the
    // model. The model's selectedChanged then refreshes the bar and the counts.
    connect(checkButtons_, &CheckAllPair::checkAllRequested, this,
            [this] { model_.setSelected(listed_.withCheckable(model_.selected())); });
    connect(checkButtons_, &CheckAllPair::uncheckAllRequested, this,
            [this] { model_.setSelected(listed_.withoutClearing(model_.selected())); });
    return layout;
}

void PhotoResults::buildGroupList(const std::vector<ferrow::PhotoGroup>& groups,
                                  const QString& emptyTitle) {
    // An empty tab gets the empty result, and `listed_` stays cleared.
    if (groups.empty()) {
        showEmpty(emptyTitle);
        return;
    }
    // The identifiers are viewed in a copy held with the list.
    const auto held = std::make_shared<const std::vector<ferrow::PhotoGroup>>(groups);
    listed_.hold(held);
    std::size_t photos = 0;
    for (const auto& group : *held) {
        for (const auto& item : group.items) {
            // The set's best photo is listed but not checkable. For example, a set of three with a
            // best ID adds three entries, two of them checkable.
            listed_.add(item.id, {.size = item.size, .checkable = item.id != group.bestID});
        }
        // The caption counts every photo, the best ones included.
        photos += group.items.size();
    }
    QVBoxLayout* layout =
        startList(tr("%1 · %2").arg(tr("%n set(s)", nullptr, static_cast<int>(groups.size())),
                                    tr("%n item(s)", nullptr, static_cast<int>(photos))));

    // The set list is a scroll area itself, so it serves as the scroller directly; the grid has to
    // be wrapped.
    setList_ = new PhotoSetList(model_, thumbnails_, groups);
    scroller_ = setList_;
    layout->addWidget(scroller_, 1);
}

std::vector<PhotoGroupRow*> PhotoResults::rows() const {
    // No set list means an empty result.
    return setList_ ? setList_->rows() : std::vector<PhotoGroupRow*>{};
}

void PhotoResults::buildGrid(const std::vector<ferrow::PhotoItem>& items,
                             const QString& emptyTitle) {
    if (items.empty()) {
        showEmpty(emptyTitle);
        return;
    }
    // The identifiers are viewed in a copy held with the list.
    const auto held = std::make_shared<const std::vector<ferrow::PhotoItem>>(items);
    listed_.hold(held);
    for (const auto& item : *held) {
        // Grid entries carry only their size; nothing marks a best photo here.
        listed_.add(item.id, {.size = item.size});
    }
    // The caption's byte total covers all items of the tab. For example, 2 items of 3 MB each give
    // "2 items" and the text for 6 MB.
    const std::int64_t bytes =
        ferrow::sum(items, [](const ferrow::PhotoItem& item) { return item.size; });
    QVBoxLayout* layout = startList(tr("%1 · %2").arg(
        tr("%n item(s)", nullptr, static_cast<int>(items.size())), phototexts::bytes(bytes)));
    grid_ = new PhotoGrid(model_, thumbnails_, items);
    // Wraps the grid in a scroll area that scrolls vertically only.
    scroller_ = clearScroll(grid_);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(scroller_, 1);
}

void PhotoResults::askToDelete() {
    const int count = static_cast<int>(model_.selected().size());
    // The same conditions that disable "Delete", checked again, so no second question opens while
    // one is pending.
    if (count == 0 || asking_ || app_.removals().isPending(Module::photos)) {
        return;
    }
    // Set before refreshSelection so "Delete" turns off while the question is open.
    asking_ = true;
    refreshSelection();
    const QString marked =
        tr("%1 marked photos and videos (%2) go to the Trash, from where you can put them back.")
            .arg(QString::number(count), phototexts::bytes(model_.selectedSize()));
    Confirmation question{tr("Delete %1 Items?").arg(count), marked, tr("Delete")};
    // Every copy of a photo marked: the question says so first, naming the photos.
    const auto& groups = model_.result().groups;
    // Gets the indices, into `groups`, of the sets whose every copy is marked.
    const auto emptied = lastcopies::emptiedSets(groups, model_.selected());
    if (!emptied.empty()) {
        QStringList names;
        for (const std::size_t index : emptied) {
            const ferrow::PhotoGroup& group = groups[index];
            // A set is named by its best photo, or by its first item when it has no best ID, and
            // only the last path component is shown.
            const std::string& shown = group.bestID.empty() ? group.items.front().id : group.bestID;
            names << pathtexts::shown(ferrow::paths::lastComponent(shown));
        }
        // The last-copies wording replaces the plain question, and the count-and-size sentence
        // follows after a blank line.
        question = confirmationtexts::lastCopies(names);
        question.message += QStringLiteral("\n\n") + marked;
    }
    // The callbacks can run after this widget is gone, so each one checks the guarded pointer
    // before touching members.
    QPointer<PhotoResults> self(this);
    // Kept so confirmation() can expose the open box. The QPointer turns null when the box is
    // destroyed.
    confirmation_ = openConfirmation(
        window(), question,
        [self] {
            if (self) {
                self->deleteMarked();
            }
        },
        [self] {
            // Dismissing clears `asking_` and recomputes the bar, which enables "Delete" again if
            // marks remain.
            if (self) {
                self->asking_ = false;
                self->refreshSelection();
            }
        });
}

void PhotoResults::deleteMarked() {
    // `asking_` is cleared before the refresh, so the button follows only the selection and the
    // pending removal that deleteSelected reports.
    asking_ = false;
    model_.deleteSelected();
    refreshSelection();
}

} // namespace brimvale
