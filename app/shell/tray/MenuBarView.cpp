/*
 * Builds the tray panel: a header with the stats model's name and the uptime, gauges, a disk row,
 * running apps, the Trash row, the action buttons and a footer. Its buttons only re-emit their
 * clicks as the view's own signals. A StatsMonitor owned by the view samples only while the panel
 * is shown. showEvent starts it and refreshes the Trash, and hideEvent stops it, with sampling_
 * keeping the two paired. showStats redraws the figures on each sample, each CPU history change
 * and each change of the cleanup results.
 */
#include "shell/tray/MenuBarView.h"

#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/surfaces/PrimaryButton.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "models/AppModel.h"
#include "models/modules/CleanupModel.h"
#include "models/modules/RunningAppsMonitor.h"
#include "models/modules/StatsMonitor.h"
#include "screens/performance/MenuBarRunningApps.h"
#include "shell/tray/PanelDiskRow.h"
#include "shell/tray/PanelGauges.h"
#include "shell/tray/PanelTexts.h"
#include "shell/tray/PanelTrashRow.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace brimvale {
namespace {

// A hairline across the panel.
class Hairline : public QWidget {
public:
    explicit Hairline(QWidget* parent) : QWidget(parent) {
        setFixedHeight(metrics::space::hairline);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The line colour fills the whole widget, whose height is fixed at the hairline metric.
        QPainter(this).fillRect(rect(), palette::line.resolve());
    }
};

// A button drawn as its label alone, in the secondary text colour.
class TextButton : public QAbstractButton {
public:
    TextButton(const QString& label, QWidget* parent) : QAbstractButton(parent) {
        setText(label);
        setFont(Fonts::system(metrics::type::detail));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        // The label's single-line extent plus a small pad, so the button hugs its text.
        return fontMetrics().size(Qt::TextSingleLine, text()) +
               QSize(metrics::space::xs, metrics::space::xs);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QColor color = TextView::inheritedColor(this);
        // At rest the label is drawn at 55% of the inherited alpha, and at 35% while pressed.
        color.setAlphaF(color.alphaF() * (isDown() ? 0.35F : 0.55F));
        painter.setPen(color);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

MenuBarView::MenuBarView(AppModel& app, QWidget* parent)
    : QWidget(parent), app_(app), stats_(new StatsMonitor(app.engines(), app.scheduler(), this)) {
    setFixedWidth(panelWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(metrics::space::panelPadding, metrics::space::panelPadding,
                               metrics::space::panelPadding, metrics::space::panelPadding);
    column->setSpacing(metrics::space::groupGap);

    auto* header = new QHBoxLayout();
    header->setSpacing(metrics::space::itemGap);
    name_ = new TextView(QString::fromStdString(stats_->model().name), this);
    name_->setTextFont(Fonts::system(metrics::type::body, QFont::DemiBold));
    // The Ignored horizontal policy lets a long name shrink instead of widening the fixed-width
    // panel; stretch 1 gives it whatever the uptime leaves.
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(name_, 1, Qt::AlignVCenter);
    uptime_ = new TextView(QString(), this);
    uptime_->setTextFont(Fonts::system(metrics::type::caption));
    uptime_->setOpacity(0.55);
    uptime_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header->addWidget(uptime_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    gauges_ = new PanelGauges(this);
    column->addWidget(gauges_);
    disk_ = new PanelDiskRow(this);
    column->addWidget(disk_);

    column->addWidget(new Hairline(this));
    runningApps_ = new MenuBarRunningApps(app_.runningApps(), this);
    column->addWidget(runningApps_);
    column->addWidget(new Hairline(this));

    trash_ = new PanelTrashRow(app_, this);
    column->addWidget(trash_);

    auto* actions = new QHBoxLayout();
    actions->setSpacing(metrics::space::itemGap);
    open_ = new SecondaryButton(tr("Open Brimvale"), this);
    actions->addWidget(open_, 0, Qt::AlignVCenter);
    // The stretch pushes Smart Scan to the right edge.
    actions->addStretch(1);
    smartScan_ = new PrimaryButton(tr("Smart Scan"), false, this);
    actions->addWidget(smartScan_, 0, Qt::AlignVCenter);
    column->addLayout(actions);

    auto* footer = new QHBoxLayout();
    // The same stretch layout puts Settings at the left and Quit at the right.
    settings_ = new TextButton(tr("Settings\u2026"), this);
    footer->addWidget(settings_, 0, Qt::AlignVCenter);
    footer->addStretch(1);
    quit_ = new TextButton(tr("Quit"), this);
    footer->addWidget(quit_, 0, Qt::AlignVCenter);
    column->addLayout(footer);

    connect(open_, &QAbstractButton::clicked, this, &MenuBarView::openRequested);
    connect(smartScan_, &QAbstractButton::clicked, this, &MenuBarView::smartScanRequested);
    connect(settings_, &QAbstractButton::clicked, this, &MenuBarView::settingsRequested);
    connect(quit_, &QAbstractButton::clicked, this, &MenuBarView::quitRequested);

    connect(stats_, &StatsMonitor::sampleChanged, this, &MenuBarView::showStats);
    connect(stats_, &StatsMonitor::cpuHistoryChanged, this, &MenuBarView::showStats);
    connect(&app_.cleanup(), &CleanupModel::resultsChanged, this, &MenuBarView::showStats);
    // Run once so the sample-dependent parts start hidden until a first sample exists.
    showStats();
}

MenuBarView::~MenuBarView() = default;

void MenuBarView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // sampling_ makes repeated show events start the monitor only once.
    if (!sampling_) {
        sampling_ = true;
        stats_->start();
        // The Trash figures are refreshed each time sampling starts, that is, each time the panel
        // opens.
        app_.refreshTrash();
    }
}

void MenuBarView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (sampling_) {
        sampling_ = false;
        // Stopping on hide means no samples are taken while the panel is closed.
        stats_->stop();
    }
}

void MenuBarView::showStats() {
    const auto& sample = stats_->sample();
    // Without a sample, the uptime, gauges and disk row are hidden and the rest of the panel still
    // shows.
    uptime_->setVisible(sample.has_value());
    gauges_->setVisible(sample.has_value());
    disk_->setVisible(sample.has_value());
    if (!sample) {
        return;
    }
    uptime_->setText(tr("up %1").arg(panelTexts::uptime(sample->uptime)));
    gauges_->setSample(*sample, stats_->cpuHistory());
    // The disk row gets the sampled disk figures together with the cleanup results' total size.
    disk_->setFigures(sample->disk, app_.cleanup().totalSize());
}

} // namespace brimvale
