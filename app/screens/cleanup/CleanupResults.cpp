#include "cleanup/CleanupResults.h"

#include "cleanup/EmptyTrashButton.h"
#include "cleanup/ItemPane.h"
#include "cleanup/RuleList.h"
#include "design/progress/StorageBar.h"
#include "design/results/CheckAllPair.h"
#include "design/results/EmptyResult.h"
#include "design/results/ResultsHeader.h"
#include "design/results/UnreadableBanner.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/ModuleTheme.h"
#include "design/style/Palette.h"
#include "design/style/Shapes.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "models/AppModel.h"
#include "models/DisplayText.h"
#include "models/RemovalFlow.h"
#include "models/kit/Pools.h"
#include "models/modules/CleanupModel.h"
#include "screens/common/ReadabilityTexts.h"
#include "screens/common/SelectionBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QSplitter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

QString bytes(std::int64_t count) {
    return sizeText(count);
}

// Lists with more items than this are indexed on a worker: indexing them and counting a
// selection over them would hold the GUI thread for tens of milliseconds in the turn the results
// arrive in. Shorter lists are indexed at once, so their page shows its counts from the start.
constexpr int listedOnTheSpot = 20'000;
// A long selection is counted in slices of this many identifiers, one a turn (a few milliseconds
// each).
constexpr int countingSlice = 10'000;

// Every item of the results, grouped by its result's place, indexed. The paths are viewed where
// the results store them, and the listing keeps the results alive.
std::shared_ptr<const ListedItems>
listingOf(std::shared_ptr<const std::vector<ferrow::JunkRuleResult>> results) {
    auto listed = std::make_shared<ListedItems>();
    for (std::size_t i = 0; i < results->size(); ++i) {
        // Check All and Uncheck All both work on every listed item.
        for (const auto& item : (*results)[i].items) {
            listed->add(item.url, {.size = item.size, .group = static_cast<int>(i)});
        }
    }
    listed->hold(std::move(results));
    listed->index();
    return listed;
}

// The bounds of the rule list's width.
constexpr int ruleListNarrowest = 260;
constexpr int ruleListWidest = 380;

// The side of a legend entry's colour swatch.
constexpr int swatchSide = 9;

// One entry of the disk legend: a small swatch and its text.
class LegendEntry final : public QWidget {
public:
    LegendEntry(ColorPair color, TextView* text, QWidget* parent = nullptr)
        : QWidget(parent), color_(color) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(swatchSide + space::smallGap, 0, 0, 0);
        row->setSpacing(0);
        text->setTextFont(Fonts::monospacedDigits(type::detail));
        text->setColor(palette::ink2);
        row->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF swatch(0, height() / 2.0 - swatchSide / 2.0, swatchSide, swatchSide);
        painter.fillPath(shapes::rounded(swatch, metrics::radius::swatch), color_.resolve());
    }

private:
    ColorPair color_;
};

// The divider laid over the top edge of the split view.
class TopLine final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette::divider.resolve());
    }
};

} // namespace

CleanupResults::CleanupResults(AppModel& app, std::function<void()> clean, QWidget* parent)
    : QWidget(parent), app_(app), clean_(std::move(clean)) {
    CleanupModel& cleanup = app_.cleanup();
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // The header: the Trash and Scan Again beside the title, the disk under it.
    auto* scanAgain = new SecondaryButton(tr("Scan Again"));
    scanAgain_ = scanAgain;
    connect(scanAgain, &QAbstractButton::clicked, this, [&cleanup] { cleanup.scan(); });
    header_ = new ResultsHeader(tr("Cleanup"), QString(), {new EmptyTrashButton(app_), scanAgain});
    bar_ = new StorageBar({}, 1, 12);
    header_->addRow(bar_);
    auto* legendRow = new QHBoxLayout;
    legendRow->setSpacing(space::columnGap);
    for (const ColorPair color :
         {palette::neutralSegment, theme(Module::cleanup).start, palette::sunk}) {
        auto* text = new TextView;
        legend_.push_back(text);
        legendRow->addWidget(new LegendEntry(color, text), 0, Qt::AlignVCenter);
    }
    legendRow->addStretch(1);
    header_->addRow(legendRow);
    banner_ = new UnreadableBanner;
    header_->addRow(banner_);
    root->addWidget(header_);

    // The body.
    auto* body = new QWidget;
    body_ = new QStackedLayout(body);
    empty_ = new EmptyResult(tr("No junk found"),
                             tr("Your caches, logs and developer folders are already tidy."));
    body_->addWidget(empty_);
    split_ = new QSplitter(Qt::Horizontal);
    split_->setChildrenCollapsible(false);
    split_->setHandleWidth(1);
    // The listed items are brought up to date before the rule list hears of new results.
    connect(&cleanup, &CleanupModel::resultsChanged, this, &CleanupResults::relist);
    relist();
    ruleList_ = new RuleList(cleanup);
    ruleList_->setMinimumWidth(ruleListNarrowest);
    ruleList_->setMaximumWidth(ruleListWidest);
    itemPane_ = new ItemPane(cleanup);
    split_->addWidget(ruleList_);
    split_->addWidget(itemPane_);
    split_->setStretchFactor(0, 0);
    split_->setStretchFactor(1, 1);
    // Once the divider is dragged, the width chosen stays the user's.
    connect(split_, &QSplitter::splitterMoved, this, [this] { ruleListSized_ = true; });
    auto* divided = new QWidget;
    auto* dividedColumn = new QVBoxLayout(divided);
    dividedColumn->setContentsMargins(0, 0, 0, 0);
    dividedColumn->addWidget(split_);
    auto* line = new TopLine(divided);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    divided->installEventFilter(this);
    line->setObjectName(QStringLiteral("topLine"));
    body_->addWidget(divided);
    root->addWidget(body, 1);

    // The footer.
    selectionBar_ = new SelectionBar(QString());
    connect(selectionBar_->actionButton(), &QAbstractButton::clicked, this, [this] { clean_(); });
    connect(selectionBar_->checkAll(), &CheckAllPair::checkAllRequested, this,
            [this] { checkListed(true); });
    connect(selectionBar_->checkAll(), &CheckAllPair::uncheckAllRequested, this,
            [this] { checkListed(false); });
    root->addWidget(selectionBar_);

    connect(&cleanup, &CleanupModel::resultsChanged, this, &CleanupResults::refreshResults);
    connect(&cleanup, &CleanupModel::selectedChanged, this, &CleanupResults::refreshSelection);
    // Clean stays off, and the spinner turns, while a cleanup runs until it is reported.
    connect(&app_.removals(), &RemovalFlow::pendingChanged, this, [this](Module module) {
        if (module == Module::cleanup) {
            refreshCleaning();
        }
    });
    connect(&listingWatcher_, &QFutureWatcherBase::finished, this, &CleanupResults::listingArrived);
    countTimer_.setSingleShot(true);
    countTimer_.setInterval(0);
    connect(&countTimer_, &QTimer::timeout, this, &CleanupResults::countSlice);
    connect(&app_, &AppModel::diskChanged, this, &CleanupResults::refreshDisk);
    connect(&app_, &AppModel::unreadableFoldersChanged, this, &CleanupResults::refreshBanner);
    refreshResults();
}

bool CleanupResults::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (auto* holder = qobject_cast<QWidget*>(watched)) {
            if (auto* line = holder->findChild<QWidget*>(QStringLiteral("topLine"),
                                                         Qt::FindDirectChildrenOnly)) {
                line->setGeometry(0, 0, holder->width(), 1);
                line->raise();
            }
            // The holder's layout has given the split view its new width.
            fitRuleList();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CleanupResults::fitRuleList() {
    const int room = split_->width() - split_->handleWidth();
    if (ruleListSized_ || room <= 0) {
        return;
    }
    // As wide as its titles need within its bounds, as long as the item pane keeps its least.
    const int wanted = std::clamp(ruleList_->fittingWidth(), ruleListNarrowest, ruleListWidest);
    const int width =
        std::max(ruleListNarrowest, std::min(wanted, room - itemPane_->minimumWidth()));
    split_->setSizes({width, room - width});
}

QStringList CleanupResults::legendTexts() const {
    QStringList texts;
    for (const TextView* text : legend_) {
        texts.push_back(text->text());
    }
    return texts;
}

CheckAllPair* CleanupResults::checkAll() const {
    return selectionBar_->checkAll();
}

TextView* CleanupResults::selectionText() const {
    return selectionBar_->selectionText();
}

BusySpinner* CleanupResults::spinner() const {
    return selectionBar_->spinner();
}

PrimaryButton* CleanupResults::cleanButton() const {
    return selectionBar_->actionButton();
}

ModuleHeader* CleanupResults::header() const {
    return header_->header();
}

bool CleanupResults::showsEmpty() const {
    return body_->currentWidget() == empty_;
}

void CleanupResults::refreshResults() {
    const CleanupModel& cleanup = app_.cleanup();
    header_->setSummary(tr("%1 · %2 found")
                            .arg(tr("%n item(s)", nullptr, static_cast<int>(cleanup.itemCount())),
                                 bytes(cleanup.totalSize())));
    body_->setCurrentIndex(cleanup.results().empty() ? 0 : 1);
    // The list follows these results: its titles may need another width.
    fitRuleList();
    refreshBanner();
    refreshSelection();
}

void CleanupResults::relist() {
    const CleanupModel& cleanup = app_.cleanup();
    auto results = cleanup.sharedResults();
    counting_.reset();
    countTimer_.stop();
    listed_.reset();
    if (cleanup.itemCount() <= listedOnTheSpot) {
        listing_ = {};
        listed_ = listingOf(std::move(results));
        return;
    }
    listing_ = detached(Priority::userInitiated,
                        [results = std::move(results)] { return listingOf(results); });
    // Watched by a watcher the page owns: a page closed first hears nothing.
    listingWatcher_.setFuture(listing_);
}

void CleanupResults::listingArrived() {
    // Taken here unless a user action took it first; the counts follow either way. A listing of
    // results replaced since is not the one waited for and changes nothing.
    if (listed_ == nullptr && listing_.isValid() && listing_.isFinished()) {
        listed_ = listing_.result();
    }
    if (listed_ != nullptr) {
        refreshSelection();
    }
}

const ListedItems& CleanupResults::listed() {
    if (listed_ == nullptr) {
        // Runs the job here when no worker has started it yet.
        listed_ = listing_.result();
    }
    return *listed_;
}

void CleanupResults::checkListed(bool checked) {
    CleanupModel& cleanup = app_.cleanup();
    const ListedItems& listed = this->listed();
    cleanup.setSelected(checked ? listed.withCheckable(cleanup.selected())
                                : listed.withoutClearing(cleanup.selected()));
}

void CleanupResults::refreshSelection() {
    const CleanupModel& cleanup = app_.cleanup();
    counting_.reset();
    countTimer_.stop();
    refreshCleaning();
    if (listed_ == nullptr) {
        // Counted when the index arrives. Meanwhile both buttons act (a press waits for the
        // index).
        showUncounted();
        return;
    }
    // Counted over the results: the selection names only listed items, but counts what is
    // listed whatever it holds. One count serves the footer and the rule boxes.
    counting_ = Counting{listed_->emptyTotals(static_cast<int>(cleanup.results().size())), {}};
    countSlice();
}

void CleanupResults::countSlice() {
    const auto& selected = app_.cleanup().selected();
    // Resumed after the last identifier counted: the set may have been replaced by an equal one
    // since.
    auto next = counting_->after ? selected.upper_bound(*counting_->after) : selected.begin();
    for (int counted = 0; next != selected.end(); ++next, ++counted) {
        if (counted == countingSlice) {
            counting_->after = *std::prev(next);
            countTimer_.start();
            if (!counting_->slow) {
                counting_->slow = true;
                showUncounted();
            }
            return;
        }
        listed_->addSelected(counting_->totals, *next);
    }
    const ListedItems::Totals totals = std::move(counting_->totals);
    counting_.reset();
    ruleList_->showChecks(totals.perGroup);
    selectedSize_ = totals.size;
    selectionBar_->showSelection(totals.count, totals.size, totals.counts);
    PrimaryButton* clean = selectionBar_->actionButton();
    clean->setText(tr("Clean %1").arg(bytes(selectedSize_)));
    clean->updateGeometry();
    refreshDisk();
}

void CleanupResults::showUncounted() {
    const CleanupModel& cleanup = app_.cleanup();
    selectionBar_->checkAll()->setCounts(
        {.checkable = cleanup.itemCount(),
         .checkedCheckable = 0,
         .checkedClearing = static_cast<int>(cleanup.selected().size())});
}

void CleanupResults::refreshDisk() {
    const ferrow::DiskInfo& disk = app_.disk();
    const std::int64_t used = disk.total - disk.available;
    const std::int64_t selected = selectedSize_;
    static const QUuid usedId = QUuid::createUuid();
    static const QUuid selectedId = QUuid::createUuid();
    bar_->setSegments({{usedId, static_cast<qreal>(used - selected), palette::neutralSegment},
                       {selectedId, static_cast<qreal>(selected), theme(Module::cleanup).start}},
                      static_cast<qreal>(disk.total));
    legend_[0]->setText(tr("Used %1").arg(bytes(used)));
    legend_[1]->setText(tr("Selected %1").arg(bytes(selected)));
    legend_[2]->setText(tr("Free %1").arg(bytes(disk.available)));
}

void CleanupResults::refreshBanner() {
    const auto& results = app_.cleanup().results();
    const bool refused = std::ranges::any_of(
        results, [](const ferrow::JunkRuleResult& result) { return result.accessDenied; });
    const auto& folders = app_.unreadableFolders();
    banner_->setText(folders && !folders->empty()
                         ? tr("Brimvale can't read some of the folders it looks in, so what they "
                              "hold is not listed. %1.")
                               .arg(readabilitytexts::naming(*folders))
                         : tr("Brimvale can't read some of the folders it looks in, so what they "
                              "hold is not listed."));
    banner_->setVisible(refused);
}

void CleanupResults::refreshCleaning() {
    const bool cleaning = app_.removals().isPending(Module::cleanup);
    selectionBar_->setActionState(cleaning, !app_.cleanup().selected().empty() && !cleaning);
}

} // namespace brimvale
