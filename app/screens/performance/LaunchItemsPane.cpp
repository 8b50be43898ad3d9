/*
 * Lists the launch items grouped under one header per domain, in LaunchItem::allCases order. Above
 * the list sits a banner counting broken items; below it, a bar holds either the last switch error
 * or a note, plus Open Startup Applications and Refresh. showItems runs once at construction and
 * again on each launchItemsChanged. It rebuilds the layout but reuses each row whose item id is
 * still listed, and deletes the rest. Row signals go to the model: remove and reveal directly, and
 * switch changes through change, whose delayed outcome sets error_ and redraws the footer.
 */
#include "screens/performance/LaunchItemsPane.h"

#include "design/results/ActionBar.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/surfaces/ClearScroll.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/symbols/SymbolView.h"
#include "design/text/TextView.h"
#include "host/shell/AdminRunner.h"
#include "models/AppModel.h"
#include "models/DisplayText.h"
#include "models/kit/ContinueOn.h"
#include "models/modules/PerformanceModel.h"
#include "platform/desktop/DesktopServices.h"
#include "screens/performance/LaunchItemRow.h"
#include "screens/performance/StartupTool.h"
#include "screens/performance/Toggle.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <optional>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

// Builds a TextView in the system font at the given size and weight, parented to the given widget.
TextView* text(const QString& value, qreal size, QFont::Weight weight, QWidget* parent) {
    auto* view = new TextView(value, parent);
    view->setTextFont(Fonts::system(size, weight));
    return view;
}

// The red-tinted rounded box behind the broken-items note.
class Banner : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Fills the whole widget with a rounded rectangle in the discard colour at 10% opacity, with
    // no outline; the child layout draws on top of it.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), metrics::radius::banner, metrics::radius::banner);
        painter.fillPath(shape, palette::discard.withOpacity(0.1));
    }
};

// Why the item's switch cannot be turned here: the system's items need the administrator prompt,
// the user's own units their service manager (autostart entries need neither).
std::optional<std::string> switchUnavailable(const ferrow::LaunchItem& item,
                                             const std::optional<std::string>& administrator) {
    // For these domains it returns the administrator reason unchanged, so a nullopt there leaves
    // the switch usable.
    if (ferrow::LaunchItem::needsAdmin(item.domain)) {
        return administrator;
    }
    if (item.source == ferrow::LaunchItem::Source::systemd) {
        // The user's systemd units depend on whether the desktop services report user services as
        // unavailable.
        return ferrow::platform::desktopServices().userServices;
    }
    return std::nullopt;
}

} // namespace

LaunchItemsPane::LaunchItemsPane(AppModel& app, QWidget* parent)
    : QWidget(parent), app_(app), model_(app.performance()) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The banner sits in a holder that carries its outer margins. showItems hides the holder, not
    // the banner, so the margins disappear with it.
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

    auto* list = new QWidget;
    sections_ = new QVBoxLayout(list);
    sections_->setContentsMargins(space::listInset, space::labelGap, space::listInset,
                                  space::itemGap);
    sections_->setSpacing(space::lineGap);
    // Stretch 1 gives the scrolled list all the height the banner and action bar leave.
    column->addWidget(clearScroll(list), 1); // the items' switches take the keyboard

    footer_ = new TextView(QString(), this);
    footer_->setWordWrap(true);
    auto* actions = new QWidget(this);
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(space::groupGap);
    settings_ = new SecondaryButton(tr("Open Startup Applications"), actions);
    settings_->setToolTip(
        tr("Opens your desktop's own settings for the programs it starts at login"));
    // startupTool_ is filled by its member initializer before this body runs, so the button shows
    // only when a tool was found.
    settings_->setVisible(startupTool_.has_value());
    refresh_ = new SecondaryButton(tr("Refresh"), actions);
    actionRow->addWidget(settings_);
    actionRow->addWidget(refresh_);
    column->addWidget(new ActionBar(footer_, actions, this));
    connect(settings_, &QAbstractButton::clicked, this, [this] {
        // Only a failed launch changes the footer; on success, any earlier error stays where it
        // was.
        if (startupTool_ && !openStartupTool(*startupTool_)) {
            error_ = tr("Could not start %1.").arg(startupTool_->program);
            showFooter();
        }
    });
    // Refresh only asks the model to load; the list redraws when the model later emits
    // launchItemsChanged.
    connect(refresh_, &QAbstractButton::clicked, this, [this] { model_.load(); });

    // One header per domain, created once, hidden and parented to the list. showItems re-adds and
    // shows only those with items.
    for (auto& header : headers_) {
        header = text(QString(), type::caption, QFont::DemiBold, list);
        header->setColor(palette::ink2);
        header->hide();
    }
    // Drawn once from whatever the model holds now, before subscribing to later changes.
    showItems();
    showFooter();
    connect(&model_, &PerformanceModel::launchItemsChanged, this, &LaunchItemsPane::showItems);
}

void LaunchItemsPane::showItems() {
    // The layout is made again; the widgets stay.
    while (QLayoutItem* item = sections_->takeAt(0)) {
        // Deleting a layout item frees the spacers and stretches but not the widgets it held, so
        // headers and rows survive.
        delete item;
    }
    // Every row starts as unused. Rows matched below move back into rows_, and whatever remains is
    // deleted at the end.
    std::vector<LaunchItemRow*> unused = std::move(rows_);
    rows_.clear();

    const auto broken = model_.brokenItems();
    // With no broken items, the holder, and with it the banner and its margins, is hidden.
    banner_->parentWidget()->setVisible(!broken.empty());
    // %n picks the singular or plural form from the count of broken items.
    bannerText_->setText(tr("%n item(s) point to programs that no longer exist. They can be "
                            "removed safely.",
                            nullptr, static_cast<int>(broken.size())));

    // Asked once for the environment: PerformanceModel::load asked first, off the GUI thread.
    const auto administratorReason = ferrow::AdminRunner::unavailableReason();
    bool firstSection = true;
    // Indexed rather than range-based so headers_[each] stays paired with the domain at the same
    // position.
    for (std::size_t each = 0; each < ferrow::LaunchItem::allCases.size(); ++each) {
        const auto domain = ferrow::LaunchItem::allCases[each];
        TextView* header = headers_[each];
        // Hidden here means no item of this domain has been placed yet on this pass.
        header->hide();
        // Scans the whole item list once per domain; within a section, rows follow the model's
        // order.
        for (const auto& item : model_.launchItems()) {
            if (item.domain != domain) {
                continue;
            }
            // A domain's header and its spacing are added only when its first item turns up, so
            // empty domains leave no gap.
            if (header->isHidden()) {
                const std::string_view domainTitle = ferrow::LaunchItem::title(domain);
                QString title = QString::fromUtf8(domainTitle.data(),
                                                  static_cast<qsizetype>(domainTitle.size()));
                if (ferrow::LaunchItem::needsAdmin(domain)) {
                    // When the administrator prompt cannot be used, its reason follows the domain
                    // title after the dot; otherwise a note that the password will be asked for
                    // does.
                    title = tr("%1 · %2").arg(
                        title, administratorReason ? QString::fromStdString(*administratorReason)
                                                   : tr("asks for your password"));
                }
                header->setText(title);
                header->show();
                // The first header gets the smaller labelGap above it; later ones get headerGap to
                // set the sections apart.
                sections_->addSpacing(firstSection ? space::labelGap : space::headerGap);
                sections_->addWidget(header);
                sections_->addSpacing(space::labelGap);
                firstSection = false;
            }
            // A row is reused by id so the widget the keyboard is on survives the reload.
            const auto kept = std::ranges::find_if(unused, [&item](const LaunchItemRow* row) {
                return row->item().id() == item.id();
            });
            LaunchItemRow* row = kept == unused.end() ? makeRow() : *kept;
            if (kept != unused.end()) {
                // Erased once matched, so if two items share an id, the second gets a new row.
                unused.erase(kept);
            }
            row->showItem(item, switchUnavailable(item, administratorReason));
            sections_->addWidget(row);
            rows_.push_back(row);
        }
    }
    // The trailing stretch keeps the rows packed at the top when the list is shorter than the
    // view.
    sections_->addStretch(1);
    for (LaunchItemRow* gone : unused) {
        // Rows of items no longer listed are deleted; Qt removes them from their parent when they
        // go.
        delete gone;
    }
}

LaunchItemRow* LaunchItemsPane::makeRow() {
    // Parented to the list widget, the same parent the headers use.
    auto* row = new LaunchItemRow(sections_->parentWidget());
    // Signals are connected only here, at creation; reused rows keep these connections.
    connect(row, &LaunchItemRow::switchRequested, this, &LaunchItemsPane::change);
    connect(row, &LaunchItemRow::removeRequested, this,
            [this](const ferrow::LaunchItem& item) { model_.remove(item); });
    connect(row, &LaunchItemRow::revealRequested, this,
            [this](const ferrow::LaunchItem& item) { model_.reveal(item); });
    return row;
}

LaunchItemRow* LaunchItemsPane::rowOf(const std::string& id) const {
    // Linear search by id through the rows currently listed.
    const auto found = std::ranges::find_if(
        rows_, [&id](const LaunchItemRow* row) { return row->item().id() == id; });
    return found == rows_.end() ? nullptr : *found;
}

void LaunchItemsPane::change(const ferrow::LaunchItem& item, bool enabled) {
    // The lambda runs later with the outcome. An empty failure clears error_, so a successful
    // change removes an earlier error. A failure is stored trimmed.
    continueOn(this, model_.setEnabled(item, enabled), [this](std::optional<QString> failure) {
        error_ = failure ? std::optional(failure->trimmed()) : std::nullopt;
        showFooter();
    });
}

void LaunchItemsPane::showFooter() {
    // An error takes the footer over the note until a later switch change succeeds.
    if (error_) {
        footer_->setText(*error_);
        footer_->setColor(palette::discard);
    } else {
        // The note depends on whether a startup-applications tool was found.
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
    // Visible headers only, in allCases order, as left by the last showItems.
    for (const auto* header : headers_) {
        if (!header->isHidden()) {
            titles << header->text();
        }
    }
    return titles;
}

Toggle* LaunchItemsPane::toggle(const std::string& id) const {
    const LaunchItemRow* found = rowOf(id);
    // Null when the id is not listed; otherwise the row's switch.
    return found == nullptr ? nullptr : found->toggle();
}

SecondaryButton* LaunchItemsPane::removeButton(const std::string& id) const {
    const LaunchItemRow* found = rowOf(id);
    // Null either when the id is not listed or when that row hides Remove.
    return found == nullptr ? nullptr : found->removeButton();
}

QWidget* LaunchItemsPane::row(const std::string& id) const {
    return rowOf(id);
}

} // namespace brimvale
