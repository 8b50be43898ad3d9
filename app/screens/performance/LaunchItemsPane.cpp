#include "screens/performance/LaunchItemsPane.h"

#include "design/results/ActionBar.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/text/TextView.h"
#include "host/shell/AdminRunner.h"
#include "models/AppModel.h"
#include "models/kit/ContinueOn.h"
#include "models/modules/PerformanceModel.h"
#include "screens/performance/StartupTool.h"
#include "screens/performance/SymbolView.h"
#include "screens/performance/Toggle.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

#include <optional>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

// Above and below each item's row.
constexpr int rowPadding = 3;

TextView* text(const QString& value, qreal size, QFont::Weight weight, QWidget* parent) {
    auto* view = new TextView(value, parent);
    view->setTextFont(Fonts::system(size, weight));
    return view;
}

// A systemd unit's running state in the words shown beside its switch; nothing for other jobs
// or when its service manager did not say.
std::optional<QString> runningText(const ferrow::LaunchItem& item) {
    if (!item.runningState) {
        return std::nullopt;
    }
    const std::string& state = *item.runningState;
    if (state == "active" || state == "reloading") {
        return QCoreApplication::translate("LaunchItemsPane", "Running");
    }
    if (state == "failed") {
        return QCoreApplication::translate("LaunchItemsPane", "Failed");
    }
    if (state == "activating") {
        return QCoreApplication::translate("LaunchItemsPane", "Starting");
    }
    if (state == "deactivating") {
        return QCoreApplication::translate("LaunchItemsPane", "Stopping");
    }
    return QCoreApplication::translate("LaunchItemsPane", "Not running");
}

// What switching the system's items takes: the password, or (without the administrator prompt)
// why they cannot be switched.
QString administratorNote() {
    const auto reason = ferrow::AdminRunner::unavailableReason();
    return reason ? QString::fromStdString(*reason)
                  : QCoreApplication::translate("LaunchItemsPane", "asks for your password");
}

// A switch of the system's items cannot be turned without the administrator prompt.
void keepWithinAdministratorReach(Toggle* toggle) {
    if (const auto reason = ferrow::AdminRunner::unavailableReason()) {
        toggle->setEnabled(false);
        toggle->setToolTip(QString::fromStdString(*reason));
    }
}

// The red-tinted rounded box behind the broken-items note.
class Banner : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), metrics::radius::banner, metrics::radius::banner);
        painter.fillPath(shape, palette::discard.withOpacity(0.1));
    }
};

} // namespace

LaunchItemsPane::LaunchItemsPane(AppModel& app, QWidget* parent)
    : QWidget(parent), app_(app), model_(app.performance()) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bannerHolder = new QWidget(this);
    auto* bannerMargins = new QVBoxLayout(bannerHolder);
    bannerMargins->setContentsMargins(space::pageMargin, 0, space::pageMargin, space::rowGap);
    banner_ = new Banner(bannerHolder);
    auto* bannerRow = new QHBoxLayout(banner_);
    bannerRow->setContentsMargins(space::bannerPadding, space::bannerPadding, space::bannerPadding,
                                  space::bannerPadding);
    bannerRow->setSpacing(space::rowGap);
    auto* warning = new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 13, banner_);
    warning->setColor(palette::discard);
    bannerText_ = text(QString(), type::callout, QFont::Normal, banner_);
    bannerText_->setWordWrap(true);
    bannerRow->addWidget(warning);
    bannerRow->addWidget(bannerText_, 1);
    bannerMargins->addWidget(banner_);
    column->addWidget(bannerHolder);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus); // the items' switches take the keyboard
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto* list = new QWidget(scroll);
    sections_ = new QVBoxLayout(list);
    sections_->setContentsMargins(space::listInset, space::labelGap, space::listInset,
                                  space::itemGap);
    sections_->setSpacing(space::lineGap);
    scroll->setWidget(list);
    // The screen's backdrop shows through the list (setWidget turns filling on).
    list->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    footer_ = new TextView(QString(), this);
    footer_->setWordWrap(true);
    auto* actions = new QWidget(this);
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(space::groupGap);
    settings_ = new SecondaryButton(tr("Open Startup Applications"), actions);
    settings_->setToolTip(
        tr("Opens your desktop's own settings for the programs it starts at login"));
    settings_->setVisible(startupTool_.has_value());
    refresh_ = new SecondaryButton(tr("Refresh"), actions);
    actionRow->addWidget(settings_);
    actionRow->addWidget(refresh_);
    column->addWidget(new ActionBar(footer_, actions, this));
    connect(settings_, &QAbstractButton::clicked, this, [this] {
        if (startupTool_ && !openStartupTool(*startupTool_)) {
            error_ = tr("Could not start %1.").arg(startupTool_->program);
            showFooter();
        }
    });
    connect(refresh_, &QAbstractButton::clicked, this, [this] { model_.load(); });

    rebuild();
    showFooter();
    connect(&model_, &PerformanceModel::launchItemsChanged, this, &LaunchItemsPane::rebuild);
}

void LaunchItemsPane::rebuild() {
    while (QLayoutItem* item = sections_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    rows_.clear();
    headers_.clear();
    QWidget* list = sections_->parentWidget();

    const auto broken = model_.brokenItems();
    banner_->parentWidget()->setVisible(!broken.empty());
    bannerText_->setText(
        tr("%1 items point to programs that no longer exist. They can be removed safely.")
            .arg(broken.size()));

    for (const auto domain : ferrow::LaunchItem::allCases) {
        bool first = true;
        for (const auto& item : model_.launchItems()) {
            if (item.domain != domain) {
                continue;
            }
            if (first) {
                first = false;
                const std::string_view domainTitle = ferrow::LaunchItem::title(domain);
                QString title = QString::fromUtf8(domainTitle.data(),
                                                  static_cast<qsizetype>(domainTitle.size()));
                if (ferrow::LaunchItem::needsAdmin(domain)) {
                    title = tr("%1 · %2").arg(title, administratorNote());
                }
                auto* header = text(title, type::caption, QFont::DemiBold, list);
                header->setColor(palette::ink2);
                sections_->addSpacing(headers_.empty() ? space::labelGap : space::headerGap);
                sections_->addWidget(header);
                sections_->addSpacing(space::labelGap);
                headers_.push_back(header);
            }
            sections_->addWidget(makeRow(item, list));
        }
    }
    sections_->addStretch(1);
}

QWidget* LaunchItemsPane::makeRow(const ferrow::LaunchItem& item, QWidget* parent) {
    auto* widget = new QWidget(parent);
    auto* line = new QHBoxLayout(widget);
    line->setContentsMargins(0, rowPadding, 0, rowPadding);
    line->setSpacing(space::rowGap);

    const bool missing = item.programMissing();
    auto* icon = new SymbolView(missing ? QStringLiteral("exclamationmark.triangle.fill")
                                        : QStringLiteral("gearshape"),
                                14, widget);
    icon->setColor(missing ? palette::discard : palette::ink3);
    line->addWidget(icon);

    auto* texts = new QVBoxLayout();
    texts->setSpacing(space::hairline);
    auto* ownerLine = new QHBoxLayout();
    ownerLine->setSpacing(space::smallGap);
    ownerLine->addWidget(
        text(QString::fromStdString(item.owner()), type::body, QFont::Medium, widget));
    if (missing) {
        auto* badge = text(tr("Broken"), type::badge, QFont::DemiBold, widget);
        badge->setColor(palette::discard);
        badge->setToolTip(QString::fromStdString(item.brokenReason().value_or(std::string())));
        ownerLine->addWidget(badge);
    }
    if (item.keepAlive) {
        auto* badge = text(tr("Always running"), type::badge, QFont::Normal, widget);
        badge->setOpacity(0.55);
        ownerLine->addWidget(badge);
    }
    ownerLine->addStretch(1);
    texts->addLayout(ownerLine);
    auto* label = text(QString::fromStdString(item.label), type::caption, QFont::Normal, widget);
    label->setOpacity(0.55);
    texts->addWidget(label);
    line->addLayout(texts, 1);

    Row row{widget, new Toggle(widget), nullptr};
    if (item.domain == ferrow::LaunchItem::Domain::userAgent) {
        row.remove = new SecondaryButton(tr("Remove"), widget);
        row.remove->setFont(Fonts::system(type::caption, QFont::Medium));
        line->addWidget(row.remove);
        SecondaryButton* remove = row.remove;
        connect(remove, &QAbstractButton::clicked, this, [this, item, remove] {
            // Pressed once: the row comes back from the reload that follows the removal, which
            // the application state reports.
            remove->setEnabled(false);
            model_.remove(item);
        });
    }
    if (const auto running = runningText(item)) {
        auto* state = text(*running, type::caption, QFont::Normal, widget);
        if (item.runningState == "failed") {
            state->setColor(palette::discard);
        } else {
            state->setOpacity(0.55);
        }
        line->addWidget(state);
    }
    row.toggle->setChecked(!item.isDisabled);
    row.toggle->setToolTip(QString::fromStdString(item.label));
    if (ferrow::LaunchItem::needsAdmin(item.domain)) {
        keepWithinAdministratorReach(row.toggle);
    }
    line->addWidget(row.toggle);
    connect(row.toggle, &Toggle::requested, this, [this, item](bool on) { change(item, on); });

    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this, [this, widget, item](QPoint at) {
        QMenu menu(widget);
        menu.addAction(tr("Show in Folder"), this, [this, item] { model_.reveal(item); });
        menu.exec(widget->mapToGlobal(at));
    });
    rows_[item.id()] = row;
    return widget;
}

void LaunchItemsPane::change(const ferrow::LaunchItem& item, bool enabled) {
    continueOn(this, model_.setEnabled(item, enabled), [this](std::optional<QString> failure) {
        error_ = failure ? std::optional(failure->trimmed()) : std::nullopt;
        showFooter();
    });
}

void LaunchItemsPane::showFooter() {
    if (error_) {
        footer_->setText(*error_);
        footer_->setColor(palette::discard);
    } else {
        footer_->setText(
            startupTool_
                ? tr("Your desktop's startup applications settings list the same autostart "
                     "entries.")
                : tr("Startup items are the desktop's autostart entries and your user services; "
                     "system services start with the system."));
        footer_->setColor(palette::ink2);
    }
}

QStringList LaunchItemsPane::sectionTitles() const {
    QStringList titles;
    for (const auto* header : headers_) {
        titles << header->text();
    }
    return titles;
}

Toggle* LaunchItemsPane::toggle(const std::string& id) const {
    const auto found = rows_.find(id);
    return found == rows_.end() ? nullptr : found->second.toggle;
}

SecondaryButton* LaunchItemsPane::removeButton(const std::string& id) const {
    const auto found = rows_.find(id);
    return found == rows_.end() ? nullptr : found->second.remove;
}

QWidget* LaunchItemsPane::row(const std::string& id) const {
    const auto found = rows_.find(id);
    return found == rows_.end() ? nullptr : found->second.widget;
}

} // namespace brimvale
