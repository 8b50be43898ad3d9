/*
 * Builds the Smart Scan results page. A scrolling column holds a header, a glass summary card with
 * the found-total ring and four figures, and the module card grid; below it sits a fixed footer
 * with Review Cleanup and Clean. The constructor builds the widgets with empty values, and refresh
 * fills them all from one SmartScanFigures::read snapshot. It runs at the end of construction, on
 * every show and whenever a model signal that affects a figure arrives. Clicks are passed on: the
 * cards and Review change the app's selection, Scan Again restarts the scan, and Clean calls the
 * callback given to the constructor.
 */
#include "smartscan/SmartScanResults.h"

#include "design/access/TextAccessibility.h"
#include "design/progress/Ring.h"
#include "design/results/ActionBar.h"
#include "design/results/ResultsHeader.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/ModuleTheme.h"
#include "design/style/Palette.h"
#include "design/surfaces/ClearScroll.h"
#include "design/surfaces/GlassCard.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "models/AppModel.h"
#include "models/RemovalFlow.h"
#include "models/modules/ApplicationsModel.h"
#include "models/modules/CleanupModel.h"
#include "models/modules/ClutterModel.h"
#include "models/modules/PerformanceModel.h"
#include "models/modules/PhotosModel.h"
#include "smartscan/ModuleCard.h"
#include "smartscan/SmartScanFigures.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

// Between the header, the summary and the cards, counted from the glass.
constexpr int partGap = 18;

// The found total in the Smart Scan's gradient over "found".
class RingCenter : public QWidget {
public:
    // The room inside the ring's stroke, less a little air.
    static constexpr int innerWidth = 150 - 2 * 16 - 8;

    explicit RingCenter(QWidget* parent = nullptr) : QWidget(parent) {
        // Mouse events pass through the centre, so it never catches clicks meant for what lies
        // under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        textAccessibility::readAsText(this);
    }
    // The ring is this widget's parent, so each new total resizes it and re-centres it there. With
    // a 150-point ring and the 110-point width, it sits at x = 20.
    void setTotal(const QString& total) {
        total_ = total;
        // Read as one text, the figure and the word under it.
        setAccessibleName(QCoreApplication::translate("SmartScanResults", "%1 found").arg(total));
        // The ring centres the widget at its size hint.
        if (parentWidget() != nullptr) {
            const QSize size = sizeHint();
            setGeometry((parentWidget()->width() - size.width()) / 2,
                        (parentWidget()->height() - size.height()) / 2, size.width(),
                        size.height());
        }
        update();
    }
    const QString& total() const { return total_; }
    QSize sizeHint() const override {
        // The width is fixed at innerWidth, 150 less the two 16-point strokes and 8 for air, which
        // is 110. The height fits the figure line and the caption.
        const QFontMetrics big(Fonts::monospacedDigits(type::heroFigure, QFont::ExtraBold));
        const QFontMetrics small(Fonts::system(type::caption));
        return {innerWidth, big.height() + small.height()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Shrunk to fit inside the ring when a long total would overlap its stroke.
        QFont big = Fonts::monospacedDigits(type::heroFigure, QFont::ExtraBold);
        const qreal natural = QFontMetricsF(big).horizontalAdvance(total_);
        // The font is scaled by the ratio of the room to the natural width: a total drawn 220 wide
        // in 110 of room gets half the point size.
        if (natural > this->width() && natural > 0) {
            big.setPointSizeF(big.pointSizeF() * this->width() / natural);
        }
        const QFont small = Fonts::system(type::caption);
        const QFontMetricsF bigMetrics(big);
        const QFontMetricsF smallMetrics(small);
        const qreal block = bigMetrics.height() + smallMetrics.height();
        const qreal top = (height() - block) / 2;
        const qreal width = bigMetrics.horizontalAdvance(total_);
        const QRectF totalBox((this->width() - width) / 2, top, width, bigMetrics.height());
        QPainterPath text;
        // The total is built as a path at its baseline so it can be filled with the Smart Scan
        // gradient, which drawText's pen cannot do.
        text.addText(totalBox.left(), top + bigMetrics.ascent(), big, total_);
        painter.fillPath(text, theme(Module::smartScan).gradient());
        painter.setFont(small);
        painter.setPen(palette::ink2.resolve());
        // The caption fills the widget's width directly under the figure.
        painter.drawText(QRectF(0, totalBox.bottom(), this->width(), smallMetrics.height()),
                         Qt::AlignHCenter | Qt::AlignVCenter,
                         QCoreApplication::translate("SmartScanResults", "found"));
    }

private:
    QString total_;
};

// Creates a parentless view that becomes owned once a layout places it. An empty colour is passed
// on as it is.
TextView* text(const QString& value, const QFont& font, std::optional<ColorPair> color = {}) {
    auto* view = new TextView(value);
    view->setTextFont(font);
    view->setColor(color);
    return view;
}

} // namespace

SmartScanResults::SmartScanResults(AppModel& app, std::function<void()> clean, QWidget* parent)
    : QWidget(parent), app_(app), onClean_(std::move(clean)) {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* content = new QWidget;
    QScrollArea* scroll = clearScroll(content); // the cards take the keyboard
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QVBoxLayout(content);
    // The glass cards keep room for their shadows at the sides; the column's edges are there so
    // that every card and the header line up 24 points in.
    const QMargins shadow = glassCardShadowMargins();
    // The sides are the page margin less the shadow room, so the edges of the glass, not of its
    // shadow, line up with the page margin.
    column->setContentsMargins(space::pageMargin - shadow.left(), space::pageMargin,
                               space::pageMargin - shadow.right(), space::pageMargin);
    // The parts are partGap apart, counted from the glass, not from the room for its shadow.
    column->setSpacing(0);

    scanAgain_ = new SecondaryButton(tr("Scan Again"));
    connect(scanAgain_, &QAbstractButton::clicked, this, [this] { app_.startSmartScan(); });
    header_ = new ResultsHeader(tr("Smart Scan"), tr("Nothing is removed until you confirm."),
                                {scanAgain_});
    // The column already stands the page margin in, less the cards' shadows.
    header_->setInsets({shadow.left(), 0, shadow.right(), 0});
    column->addWidget(header_);
    // The gap is measured to the next part's glass, so the room kept for that part's top shadow is
    // taken off it.
    column->addSpacing(std::max(0, partGap - shadow.top()));

    // The ring and the figures.
    auto* summary = new GlassCard(space::cardPadding);
    auto* summaryContent = new QWidget;
    auto* summaryRow = new QHBoxLayout(summaryContent);
    summaryRow->setContentsMargins(0, 0, 0, 0);
    summaryRow->setSpacing(space::wideGap);
    ringCenter_ = new RingCenter;
    // The ring holds the centre widget and is fixed at the 150 points that RingCenter's innerWidth
    // is worked out from.
    ring_ = new Ring({}, 16, ringCenter_);
    ring_->setFixedSize(150, 150);
    summaryRow->addWidget(ring_, 0, Qt::AlignVCenter);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(space::figureColumnGap);
    grid->setVerticalSpacing(space::groupGap);
    // These translated titles are also the keys of figures_. refresh looks them up with the same
    // tr() calls, so the two sets of strings must match or at() will throw.
    const QString titles[] = {tr("Disk free"), tr("After safe cleanup"), tr("Safe to clean now"),
                              tr("Needs your review")};
    for (int i = 0; i < 4; ++i) {
        auto* stat = new QWidget;
        auto* stack = new QVBoxLayout(stat);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(space::lineGap);
        stack->addWidget(text(titles[i], Fonts::system(type::detail), palette::ink2));
        TextView* value = text(QString(), Fonts::monospacedDigits(type::headline, QFont::DemiBold));
        stack->addWidget(value);
        figures_[titles[i]] = value;
        // The four figures form a 2×2 grid, filled left to right and then down.
        grid->addWidget(stat, i / 2, i % 2);
    }
    summaryRow->addLayout(grid);
    summaryRow->setAlignment(grid, Qt::AlignVCenter);
    summaryRow->addStretch(1);
    summary->setContent(summaryContent);
    column->addWidget(summary);
    // Between two glass surfaces both the summary's bottom shadow and the grid's top shadow are
    // taken from the gap.
    column->addSpacing(std::max(0, partGap - shadow.bottom() - shadow.top()));

    // One card per module, two to a row.
    auto* cards = new ModuleCardGrid;
    // refresh uses cards_.at for every module moduleCards returns, so each of those modules needs
    // a card built here.
    for (const Module module : {Module::cleanup, Module::photos, Module::clutter,
                                Module::applications, Module::performance, Module::spaceLens}) {
        auto* card = new ModuleCard(module);
        connect(card, &QAbstractButton::clicked, this,
                [this, module] { app_.setSelection(module); });
        cards_[module] = card;
        cards->addCard(card);
    }
    column->addWidget(cards);
    // The stretch keeps the parts at the top when the page is taller than its content.
    column->addStretch(1);
    root->addWidget(scroll, 1);

    // The footer.
    auto* leading =
        text(tr("Clean removes only items marked Safe in Cleanup. They go to the Trash."),
             Fonts::system(type::subtitle), palette::ink2);
    // Wrapped: at the smallest window the buttons leave it less than one line.
    leading->setWordWrap(true);
    auto* actions = new QWidget;
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(space::groupGap);
    review_ = new SecondaryButton(tr("Review Cleanup"));
    connect(review_, &QAbstractButton::clicked, this,
            [this] { app_.setSelection(Module::cleanup); });
    actionRow->addWidget(review_, 0, Qt::AlignVCenter);
    clean_ = new PrimaryButton(QString());
    connect(clean_, &QAbstractButton::clicked, this, [this] { onClean_(); });
    actionRow->addWidget(clean_, 0, Qt::AlignVCenter);
    // The footer sits outside the scroll area, so it stays in view while the cards scroll.
    root->addWidget(new ActionBar(leading, actions));

    // Every listed model signal leads to a full refresh from a new snapshot.
    const auto changed = [this] { refresh(); };
    connect(&app_, &AppModel::smartTotalBytesChanged, this, changed);
    connect(&app_, &AppModel::diskChanged, this, changed);
    connect(&app_.cleanup(), &CleanupModel::selectedChanged, this, changed);
    // Clean stays off while a cleanup runs until it is reported.
    connect(&app_.removals(), &RemovalFlow::pendingChanged, this, [this](Module module) {
        if (module == Module::cleanup) {
            refresh();
        }
    });
    connect(&app_.photos(), &PhotosModel::resultChanged, this, changed);
    connect(&app_.photos(), &PhotosModel::authorizationChanged, this, changed);
    connect(&app_.apps(), &ApplicationsModel::appsChanged, this, changed);
    connect(&app_.performance(), &PerformanceModel::launchItemsChanged, this, changed);
    // Fills every figure and card before the page is first shown.
    refresh();
}

ModuleHeader* SmartScanResults::header() const {
    return header_->header();
}

QString SmartScanResults::totalText() const {
    // The cast holds because the constructor only ever assigns a RingCenter to ringCenter_.
    return static_cast<RingCenter*>(ringCenter_)->total();
}

QString SmartScanResults::figure(const QString& title) const {
    const auto found = figures_.find(title);
    // An unknown title gives an empty string, not an error.
    return found == figures_.end() ? QString() : found->second->text();
}

ModuleCard* SmartScanResults::card(Module module) const {
    const auto found = cards_.find(module);
    // A module without a card gives nullptr.
    return found == cards_.end() ? nullptr : found->second;
}

void SmartScanResults::showEvent(QShowEvent* event) {
    // Refreshing on show catches changes that no connected signal reports while the page is
    // hidden.
    refresh();
    QWidget::showEvent(event);
}

void SmartScanResults::refresh() {
    // One snapshot feeds the ring, the figures, the cards and the Clean button, so they all agree.
    const SmartScanFigures figures = SmartScanFigures::read(app_);
    std::vector<Ring::Fraction> fractions;
    for (const auto& [share, color] : figures.ringFractions()) {
        fractions.emplace_back(share, color);
    }
    ring_->setFractions(std::move(fractions));
    static_cast<RingCenter*>(ringCenter_)->setTotal(bytesText(figures.foundTotal()));
    figures_.at(tr("Disk free"))->setText(bytesText(figures.diskAvailable));
    // Shows the free space as it would be once the selected Cleanup items are removed.
    figures_.at(tr("After safe cleanup"))
        ->setText(bytesText(figures.diskAvailable + figures.safeSize));
    figures_.at(tr("Safe to clean now"))->setText(bytesText(figures.safeSize));
    figures_.at(tr("Needs your review"))->setText(bytesText(figures.needsReview()));
    // The access is asked afresh: it may have changed outside the application.
    const bool fullAccess = app_.engines().photos->authorization() ==
                            ferrow::platform::PhotoAuthorizationStatus::authorized;
    // Each card's texts come from the module's entry in moduleCards, matched by module.
    for (const auto& card : moduleCards(app_, figures, fullAccess)) {
        cards_.at(card.module)->setTexts(card.value, card.detail);
    }
    refreshCleanButton(figures.safeSize);
}

void SmartScanResults::refreshCleanButton(std::int64_t safeSize) {
    clean_->setText(tr("Clean %1").arg(bytesText(safeSize)));
    // Clean is enabled only when there is something to remove and no Cleanup removal is pending.
    clean_->setEnabled(safeSize > 0 && !app_.removals().isPending(Module::cleanup));
    // The label's width changes with the size, so the layout is asked to size the button again.
    clean_->updateGeometry();
}

} // namespace brimvale
