#include "screens/performance/MenuBarRunningApps.h"

#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/text/TextView.h"
#include "models/DisplayText.h"
#include "models/modules/RunningAppsMonitor.h"
#include "screens/common/AppIcons.h"
#include "screens/common/BusySpinner.h"
#include "screens/performance/SymbolView.h"
#include "screens/performance/SystemLoadSummary.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

// A button drawn as its text alone (the "Free Up RAM" link) or as a symbol alone (quit).
class PlainButton : public QAbstractButton {
public:
    PlainButton(const QString& text, const QString& symbol, QWidget* parent)
        : QAbstractButton(parent), symbol_(symbol) {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    void setColor(ColorPair color) { color_ = color; }
    QSize sizeHint() const override {
        if (!symbol_.isEmpty()) {
            return {14, 14};
        }
        return fontMetrics().size(Qt::TextSingleLine, text()) + QSize(2, 2);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(isEnabled() ? (isDown() ? 0.7 : 1.0) : 0.4);
        if (!symbol_.isEmpty()) {
            SymbolView::paintSymbol(painter, QRectF(rect()), symbol_, color_.resolve());
            return;
        }
        painter.setPen(color_.resolve());
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    QString symbol_;
    ColorPair color_ = palette::amberText;
};

TextView* text(const QString& value, const QFont& font, QWidget* parent) {
    auto* view = new TextView(value, parent);
    view->setTextFont(font);
    return view;
}

} // namespace

MenuBarRunningApps::MenuBarRunningApps(RunningAppsMonitor& monitor, QWidget* parent)
    : QWidget(parent), monitor_(monitor) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::itemGap);
    summary_ = new SystemLoadSummary(monitor_, true, this);
    column->addWidget(summary_);

    auto* header = new QHBoxLayout();
    header->setSpacing(space::smallGap);
    auto* title =
        text(tr("Using the most memory"), Fonts::system(type::caption, QFont::Medium), this);
    title->setOpacity(0.55);
    header->addWidget(title, 0, Qt::AlignVCenter);
    header->addStretch(1);
    spinner_ = new BusySpinner(10, this);
    header->addWidget(spinner_, 0, Qt::AlignVCenter);
    auto* free = new PlainButton(tr("Free Up RAM"), QString(), this);
    free->setFont(Fonts::system(type::caption, QFont::DemiBold));
    free_ = free;
    header->addWidget(free_, 0, Qt::AlignVCenter);
    connect(free_, &QAbstractButton::clicked, this, [this] { monitor_.freeUpRAM(); });
    column->addLayout(header);

    rows_ = new QVBoxLayout();
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(space::itemGap);
    column->addLayout(rows_);

    lastFreed_ = text(QString(), Fonts::system(type::footnote), this);
    lastFreed_->setOpacity(0.55);
    lastFreed_->setWordWrap(true);
    column->addWidget(lastFreed_);

    showApps();
    showFreeing();
    connect(&monitor_, &RunningAppsMonitor::appsChanged, this, &MenuBarRunningApps::showApps);
    connect(&monitor_, &RunningAppsMonitor::isFreeingRAMChanged, this,
            &MenuBarRunningApps::showFreeing);
    connect(&monitor_, &RunningAppsMonitor::lastFreedChanged, this,
            &MenuBarRunningApps::showFreeing);
}

MenuBarRunningApps::~MenuBarRunningApps() {
    if (started_) {
        monitor_.stop();
    }
}

void MenuBarRunningApps::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!started_) {
        started_ = true;
        monitor_.start();
    }
}

void MenuBarRunningApps::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (started_) {
        started_ = false;
        monitor_.stop();
    }
}

QString MenuBarRunningApps::cpuText(double cpu) {
    return QString::asprintf("%.0f%%", cpu * 100.0);
}

void MenuBarRunningApps::showApps() {
    while (QLayoutItem* item = rows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto& apps = monitor_.apps();
    const std::size_t count = std::min<std::size_t>(apps.size(), shownApps);
    for (std::size_t i = 0; i < count; ++i) {
        const ferrow::RunningAppStat app = apps[i];
        auto* row = new QWidget(this);
        row->setProperty("pid", app.pid);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(space::itemGap);
        if (app.bundleURL) {
            line->addWidget(new AppIcon(AppIcons::ofEntry(*app.bundleURL), *app.bundleURL, 16, row),
                            0, Qt::AlignVCenter);
        }
        auto* name = text(QString::fromStdString(app.name), Fonts::system(type::callout), row);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(name, 1, Qt::AlignVCenter);
        auto* memory = text(sizeText(app.memory), Fonts::monospacedDigits(type::detail), row);
        memory->setOpacity(0.55);
        line->addWidget(memory, 0, Qt::AlignVCenter);
        auto* cpu = text(cpuText(app.cpu), Fonts::monospacedDigits(type::caption), row);
        cpu->setOpacity(0.55);
        cpu->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cpu->setFixedWidth(34);
        line->addWidget(cpu, 0, Qt::AlignVCenter);
        if (RunningAppsMonitor::isProtected(app)) {
            auto* gap = new QWidget(row);
            gap->setFixedSize(14, 14);
            line->addWidget(gap, 0, Qt::AlignVCenter);
        } else {
            auto* quit = new PlainButton(QString(), QStringLiteral("xmark.circle.fill"), row);
            quit->setObjectName(QStringLiteral("quit"));
            quit->setColor(palette::ink3);
            quit->setToolTip(tr("Quit %1").arg(QString::fromStdString(app.name)));
            connect(quit, &QAbstractButton::clicked, this,
                    [this, app] { monitor_.quit(app, false); });
            line->addWidget(quit, 0, Qt::AlignVCenter);
        }
        rows_->addWidget(row);
    }
}

void MenuBarRunningApps::showFreeing() {
    spinner_->setVisible(monitor_.isFreeingRAM());
    free_->setEnabled(!monitor_.isFreeingRAM());
    lastFreed_->setText(monitor_.lastFreed().value_or(QString()));
    lastFreed_->setVisible(monitor_.lastFreed().has_value());
}

QList<QWidget*> MenuBarRunningApps::appRows() const {
    QList<QWidget*> rows;
    for (int i = 0; i < rows_->count(); ++i) {
        if (QWidget* row = rows_->itemAt(i)->widget()) {
            rows << row;
        }
    }
    return rows;
}

QAbstractButton* MenuBarRunningApps::quitButton(pid_t pid) const {
    for (QWidget* row : appRows()) {
        if (row->property("pid").toInt() == pid) {
            return row->findChild<QAbstractButton*>(QStringLiteral("quit"));
        }
    }
    return nullptr;
}

} // namespace brimvale
