/*
 * Builds the menu-bar panel's running-applications block from a shared RunningAppsMonitor: a
 * SystemLoadSummary, a header with a spinner and a text-only "Free Up RAM" button, a column of
 * reusable AppRow widgets, and a footnote with the last purge's result. The monitor's appsChanged
 * drives showApps, which adds rows when needed and then refills or hides each row in place. Both
 * isFreeingRAMChanged and lastFreedChanged drive showFreeing. Sampling starts on show and stops on
 * hide or destruction, and started_ makes each start pair with one stop.
 */
#include "screens/performance/MenuBarRunningApps.h"

#include "design/focus/FocusRing.h"
#include "design/progress/BusySpinner.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/symbols/SymbolView.h"
#include "design/text/TextView.h"
#include "models/DisplayText.h"
#include "models/modules/RunningAppsMonitor.h"
#include "screens/common/AppIcons.h"
#include "screens/performance/SystemLoadSummary.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

// A button drawn as its text alone (the "Free Up RAM" link) or as a symbol alone (quit).
class PlainButton : public QAbstractButton {
public:
    // A non-empty symbol wins over the text in both sizing and painting, so a button is meant to
    // carry just one of them.
    PlainButton(const QString& text, const QString& symbol, QWidget* parent)
        : QAbstractButton(parent), symbol_(symbol) {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    void setColor(ColorPair color) { color_ = color; }
    // A symbol button is a fixed 14 by 14 square, the same size as the gap a protected row shows
    // in its place. A text button is its single-line text size plus 2 pixels each way.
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
        // A disabled button draws at 40% opacity, a pressed one at 70%, and any other fully
        // opaque. The opacity also applies to the focus ring painted after it.
        painter.setOpacity(isEnabled() ? (isDown() ? 0.7 : 1.0) : 0.4);
        if (!symbol_.isEmpty()) {
            SymbolView::paintSymbol(painter, QRectF(rect()), symbol_, color_.resolve());
            // The ring follows the button's shape: a circle around a symbol, a small rounded
            // rectangle around text.
            focusRing::paint(painter, *this, QRectF(rect()), {shapes::Outline::Kind::circle});
            return;
        }
        painter.setPen(color_.resolve());
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
        focusRing::paint(painter, *this, QRectF(rect()),
                         {shapes::Outline::Kind::rounded, metrics::radius::smallButton});
    }

private:
    QString symbol_;
    ColorPair color_ = palette::amberText;
};

// Gives a TextView its font and parent in one call, so the Qt object tree owns it.
TextView* text(const QString& value, const QFont& font, QWidget* parent) {
    auto* view = new TextView(value, parent);
    view->setTextFont(font);
    return view;
}

// One application's row: its icon, name, memory and processor share, and its quit button (an
// empty place of the same size for a protected application). Made once and shown again with
// each sample's application at its place.
class AppRow : public QWidget {
public:
    explicit AppRow(QWidget* parent) : QWidget(parent) {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(space::itemGap);
        // The icon starts empty; showApp gives it an entry once an application with a bundle URL
        // is shown.
        icon_ = new AppIcon({}, std::string(), 16, this);
        line->addWidget(icon_, 0, Qt::AlignVCenter);
        name_ = text(QString(), Fonts::system(type::callout), this);
        // An Ignored horizontal policy lets the layout cut a long name down instead of widening
        // the panel. Stretch 1 gives the name all the width the fixed columns leave.
        name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(name_, 1, Qt::AlignVCenter);
        memory_ = text(QString(), Fonts::monospacedDigits(type::detail), this);
        memory_->setOpacity(0.55);
        line->addWidget(memory_, 0, Qt::AlignVCenter);
        cpu_ = text(QString(), Fonts::monospacedDigits(type::caption), this);
        cpu_->setOpacity(0.55);
        cpu_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A fixed width keeps the right-aligned CPU figures in one column across rows, so "5%" and
        // "150%" end at the same edge.
        cpu_->setFixedWidth(34);
        line->addWidget(cpu_, 0, Qt::AlignVCenter);
        // Takes the quit button's place for a protected application, at the button's 14 by 14
        // size, so the figures in every row stay aligned.
        gap_ = new QWidget(this);
        gap_->setFixedSize(14, 14);
        line->addWidget(gap_, 0, Qt::AlignVCenter);
        quit_ = new PlainButton(QString(), QStringLiteral("xmark.circle.fill"), this);
        quit_->setObjectName(QStringLiteral("quit"));
        quit_->setColor(palette::ink3);
        line->addWidget(quit_, 0, Qt::AlignVCenter);
    }

    const ferrow::RunningAppStat& app() const { return app_; }
    QAbstractButton* quitButton() const { return quit_; }

    void showApp(const ferrow::RunningAppStat& app) {
        // The icon is replaced only when a URL is present and differs from the last one shown
        // here. app_ still holds the previous application at this point, because it is updated
        // last.
        if (app.bundleURL && app.bundleURL != app_.bundleURL) {
            icon_->setIcon([entry = *app.bundleURL] { return AppIcons::ofEntry(entry); },
                           *app.bundleURL);
        }
        // A row with no bundle URL hides its icon, and the name moves into that space.
        icon_->setVisible(app.bundleURL.has_value());
        name_->setText(QString::fromStdString(app.name));
        quit_->setAccessibleName(QCoreApplication::translate("MenuBarRunningApps", "Quit %1")
                                     .arg(QString::fromStdString(app.name)));
        memory_->setText(sizeText(app.memory));
        cpu_->setText(MenuBarRunningApps::cpuText(app.cpu));
        // Protection decides which of the gap and the quit button shows; exactly one of the two is
        // visible.
        const bool protectedApp = RunningAppsMonitor::isProtected(app);
        gap_->setVisible(protectedApp);
        quit_->setVisible(!protectedApp);
        quit_->setToolTip(MenuBarRunningApps::tr("Quit %1").arg(QString::fromStdString(app.name)));
        // Kept so the quit click and quitButton(pid) act on the application the row shows now.
        app_ = app;
    }

private:
    ferrow::RunningAppStat app_;
    AppIcon* icon_;
    TextView* name_;
    TextView* memory_;
    TextView* cpu_;
    QWidget* gap_;
    PlainButton* quit_;
};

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
    // The stretch pushes the spinner and the button to the header's right end.
    header->addStretch(1);
    spinner_ = new BusySpinner(10, this);
    header->addWidget(spinner_, 0, Qt::AlignVCenter);
    auto* free = new PlainButton(tr("Free Up RAM"), QString(), this);
    free->setFont(Fonts::system(type::caption, QFont::DemiBold));
    free_ = free;
    header->addWidget(free_, 0, Qt::AlignVCenter);
    // The click only asks the monitor to purge; progress and result come back through
    // isFreeingRAMChanged and lastFreedChanged.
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

    // Fills the rows and the purge state from the monitor's current values before any signal
    // arrives.
    showApps();
    showFreeing();
    connect(&monitor_, &RunningAppsMonitor::appsChanged, this, &MenuBarRunningApps::showApps);
    connect(&monitor_, &RunningAppsMonitor::isFreeingRAMChanged, this,
            &MenuBarRunningApps::showFreeing);
    connect(&monitor_, &RunningAppsMonitor::lastFreedChanged, this,
            &MenuBarRunningApps::showFreeing);
}

// If the widget is destroyed while still started, the monitor is stopped here so it is not left
// sampling on this widget's behalf.
MenuBarRunningApps::~MenuBarRunningApps() {
    if (started_) {
        monitor_.stop();
    }
}

// started_ makes repeated show events start the monitor only once.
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

// %.0f rounds to a whole percent: 0.996 becomes "100%" and 0.004 becomes "0%".
QString MenuBarRunningApps::cpuText(double cpu) {
    return QString::asprintf("%.0f%%", cpu * 100.0);
}

void MenuBarRunningApps::showApps() {
    const auto& apps = monitor_.apps();
    // At most shownApps rows are filled. With 3 applications, 3 rows are filled and any rows made
    // earlier beyond them are hidden.
    const std::size_t count = std::min<std::size_t>(apps.size(), shownApps);
    // Rows are only ever added, never removed, so a later, larger sample reuses hidden rows before
    // new ones are made.
    for (std::size_t i = rows_->count(); i < count; ++i) {
        auto* row = new AppRow(this);
        // The lambda reads row->app() at click time, so it quits whichever application the reused
        // row shows at that moment.
        connect(row->quitButton(), &QAbstractButton::clicked, this,
                [this, row] { monitor_.quit(row->app(), false); });
        rows_->addWidget(row);
    }
    for (int i = 0; i < rows_->count(); ++i) {
        // Every item in rows_ is an AppRow added above, which is what makes the static cast hold.
        auto* row = static_cast<AppRow*>(rows_->itemAt(i)->widget());
        const auto at = static_cast<std::size_t>(i);
        if (at < count) {
            row->showApp(apps[at]);
        }
        row->setVisible(at < count);
    }
}

// While a purge runs, the spinner shows and the button is disabled, so a second purge cannot be
// requested.
void MenuBarRunningApps::showFreeing() {
    spinner_->setVisible(monitor_.isFreeingRAM());
    free_->setEnabled(!monitor_.isFreeingRAM());
    lastFreed_->setText(monitor_.lastFreed().value_or(QString()));
    // The footnote is hidden, not just emptied, when there is no last result, so it takes no room.
    lastFreed_->setVisible(monitor_.lastFreed().has_value());
}

QList<QWidget*> MenuBarRunningApps::appRows() const {
    QList<QWidget*> rows;
    for (int i = 0; i < rows_->count(); ++i) {
        QWidget* row = rows_->itemAt(i)->widget();
        // isHidden is true only for rows hidden explicitly, so rows beyond the current sample are
        // left out. Rows that showApps kept are still counted even while the panel itself is not
        // visible.
        if (row != nullptr && !row->isHidden()) {
            rows << row;
        }
    }
    return rows;
}

QAbstractButton* MenuBarRunningApps::quitButton(pid_t pid) const {
    for (QWidget* row : appRows()) {
        if (static_cast<AppRow*>(row)->app().pid == pid) {
            QAbstractButton* quit = static_cast<AppRow*>(row)->quitButton();
            // A protected application's row hides its quit button, which gives null here, the same
            // as a pid that no shown row holds.
            return quit->isHidden() ? nullptr : quit;
        }
    }
    return nullptr;
}

} // namespace brimvale
