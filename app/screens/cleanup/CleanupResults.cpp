#include "cleanup/CleanupResults.h"

#include "cleanup/EmptyTrashButton.h"
#include "cleanup/ItemPane.h"
#include "cleanup/RuleList.h"
#include "core/ByteFormat.h"
#include "design/chrome/ModuleHeader.h"
#include "design/progress/StorageBar.h"
#include "design/results/ActionBar.h"
#include "design/results/CheckAllButtons.h"
#include "design/results/EmptyResult.h"
#include "design/results/FullDiskAccessBanner.h"
#include "design/style/Fonts.h"
#include "design/style/ModuleTheme.h"
#include "design/style/Palette.h"
#include "design/style/Shapes.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "models/AppModel.h"
#include "models/modules/CleanupModel.h"
#include "screens/common/BusySpinner.h"
#include "screens/common/IdSets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QSplitter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {
namespace {

QString bytes(std::int64_t count) {
    return QString::fromStdString(ferrow::bytesString(count));
}

// One entry of the disk legend: a small swatch and its text.
class LegendEntry final : public QWidget {
public:
    LegendEntry(ColorPair color, TextView* text, QWidget* parent = nullptr)
        : QWidget(parent), color_(color) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(9 + 6, 0, 0, 0);
        row->setSpacing(0);
        text->setTextFont(Fonts::monospacedDigits(11.5));
        text->setColor(palette::ink2);
        row->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF swatch(0, height() / 2.0 - 4.5, 9, 9);
        painter.fillPath(shapes::rounded(swatch, 2), color_.resolve());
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

    // The header block.
    auto* headerBlock = new QWidget;
    auto* headerColumn = new QVBoxLayout(headerBlock);
    headerColumn->setContentsMargins(24, 24, 24, 24);
    headerColumn->setSpacing(14);
    auto* trailing = new QWidget;
    auto* trailingRow = new QHBoxLayout(trailing);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    trailingRow->setSpacing(8);
    trailingRow->addWidget(new EmptyTrashButton(app_));
    auto* scanAgain = new SecondaryButton(tr("Scan Again"));
    scanAgain_ = scanAgain;
    connect(scanAgain, &QAbstractButton::clicked, this, [&cleanup] { cleanup.scan(); });
    trailingRow->addWidget(scanAgain);
    header_ = new ModuleHeader(tr("Cleanup"), QString(), true, trailing);
    headerColumn->addWidget(header_);
    bar_ = new StorageBar({}, 1, 12);
    headerColumn->addWidget(bar_);
    auto* legendRow = new QHBoxLayout;
    legendRow->setSpacing(16);
    for (const ColorPair color :
         {palette::neutralSegment, theme(Module::cleanup).start, palette::sunk}) {
        auto* text = new TextView;
        legend_.push_back(text);
        legendRow->addWidget(new LegendEntry(color, text), 0, Qt::AlignVCenter);
    }
    legendRow->addStretch(1);
    headerColumn->addLayout(legendRow);
    banner_ = new FullDiskAccessBanner(false);
    headerColumn->addWidget(banner_);
    root->addWidget(headerBlock);

    // The body.
    auto* body = new QWidget;
    body_ = new QStackedLayout(body);
    empty_ = new EmptyResult(tr("No junk found"),
                             tr("Your caches, logs and developer folders are already tidy."));
    body_->addWidget(empty_);
    split_ = new QSplitter(Qt::Horizontal);
    split_->setChildrenCollapsible(false);
    split_->setHandleWidth(1);
    ruleList_ = new RuleList(cleanup);
    ruleList_->setMinimumWidth(260);
    ruleList_->setMaximumWidth(380);
    itemPane_ = new ItemPane(cleanup);
    split_->addWidget(ruleList_);
    split_->addWidget(itemPane_);
    split_->setStretchFactor(0, 0);
    split_->setStretchFactor(1, 1);
    split_->setSizes({300, 10000});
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
    cleanButton_ = new PrimaryButton(QString());
    actionRow->addWidget(cleanButton_, 0, Qt::AlignVCenter);
    connect(cleanButton_, &QAbstractButton::clicked, this, [this] { clean_(); });
    actionBar_ = new ActionBar(leading, actions);
    root->addWidget(actionBar_);

    connect(&cleanup, &CleanupModel::resultsChanged, this, &CleanupResults::refreshResults);
    connect(&cleanup, &CleanupModel::selectedChanged, this, &CleanupResults::refreshSelection);
    connect(&cleanup, &CleanupModel::isCleaningChanged, this, &CleanupResults::refreshCleaning);
    connect(&app_, &AppModel::diskChanged, this, &CleanupResults::refreshDisk);
    connect(&app_, &AppModel::hasFullDiskAccessChanged, this, &CleanupResults::refreshBanner);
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
        }
    }
    return QWidget::eventFilter(watched, event);
}

QStringList CleanupResults::legendTexts() const {
    QStringList texts;
    for (const TextView* text : legend_) {
        texts.push_back(text->text());
    }
    return texts;
}

bool CleanupResults::showsEmpty() const {
    return body_->currentWidget() == empty_;
}

void CleanupResults::setRemovalPending(bool pending) {
    removalPending_ = pending;
    refreshCleaning();
}

void CleanupResults::refreshResults() {
    const CleanupModel& cleanup = app_.cleanup();
    header_->setSubtitle(QString::number(cleanup.itemCount()) + QStringLiteral(" items · ") +
                         bytes(cleanup.totalSize()) + QStringLiteral(" found"));
    body_->setCurrentIndex(cleanup.results().empty() ? 0 : 1);
    remakeCheckAll();
    refreshBanner();
    refreshSelection();
}

void CleanupResults::remakeCheckAll() {
    QStringList paths;
    paths.reserve(app_.cleanup().itemCount());
    for (const auto& result : app_.cleanup().results()) {
        for (const auto& item : result.items) {
            paths.push_back(QString::fromStdString(item.url));
        }
    }
    delete checkAll_;
    checkAll_ = new CheckAllButtons(paths);
    leadingRow_->insertWidget(0, checkAll_, 0, Qt::AlignVCenter);
    connect(checkAll_, &CheckAllButtons::selectionEdited, this,
            [this](const QSet<QString>& edited) { app_.cleanup().setSelected(toStdSet(edited)); });
}

void CleanupResults::refreshSelection() {
    const CleanupModel& cleanup = app_.cleanup();
    if (checkAll_ != nullptr) {
        QSet<QString> selection;
        selection.reserve(static_cast<qsizetype>(cleanup.selected().size()));
        for (const auto& path : cleanup.selected()) {
            selection.insert(QString::fromStdString(path));
        }
        checkAll_->setSelection(selection);
    }
    // Counted over the results: the selection names only listed items, but counts what is
    // listed whatever it holds.
    int count = 0;
    std::int64_t selectedSize = 0;
    for (const auto& result : cleanup.results()) {
        for (const auto& item : result.items) {
            if (cleanup.selected().contains(item.url)) {
                ++count;
                selectedSize += item.size;
            }
        }
    }
    selectionText_->setText(tr("%1 selected · ").arg(count) + bytes(selectedSize));
    cleanButton_->setText(tr("Clean ") + bytes(selectedSize));
    cleanButton_->updateGeometry();
    refreshDisk();
    refreshCleaning();
}

void CleanupResults::refreshDisk() {
    const ferrow::DiskInfo& disk = app_.disk();
    const std::int64_t used = disk.total - disk.available;
    const std::int64_t selected = app_.cleanup().selectedSize();
    static const QUuid usedId = QUuid::createUuid();
    static const QUuid selectedId = QUuid::createUuid();
    bar_->setSegments({{usedId, static_cast<qreal>(used - selected), palette::neutralSegment},
                       {selectedId, static_cast<qreal>(selected), theme(Module::cleanup).start}},
                      static_cast<qreal>(disk.total));
    legend_[0]->setText(tr("Used ") + bytes(used));
    legend_[1]->setText(tr("Selected ") + bytes(selected));
    legend_[2]->setText(tr("Free ") + bytes(disk.available));
}

void CleanupResults::refreshBanner() {
    const auto& results = app_.cleanup().results();
    const bool refused = std::ranges::any_of(
        results, [](const ferrow::JunkRuleResult& result) { return result.accessDenied; });
    banner_->setVisible(refused && !app_.hasFullDiskAccess());
}

void CleanupResults::refreshCleaning() {
    const CleanupModel& cleanup = app_.cleanup();
    spinner_->setVisible(cleanup.isCleaning());
    cleanButton_->setEnabled(!cleanup.selected().empty() && !cleanup.isCleaning() &&
                             !removalPending_);
}

} // namespace brimvale
