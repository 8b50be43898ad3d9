/*
 * A single launch item's row, built once and refilled by showItem on every reload of the list. The
 * constructor lays out the symbol, the owner line with its two badges, the label, Remove, the
 * running-state text and the switch. showItem sets the text, visibility and colour of each of
 * these from the item and keeps a copy in item_. Remove, the switch and the context menu's Show in
 * Folder each emit a signal that carries that stored copy, so the owner of the row can act on the
 * item.
 */
#include "screens/performance/LaunchItemRow.h"

#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/symbols/SymbolView.h"
#include "design/text/TextView.h"
#include "screens/common/RevealAvailability.h"
#include "screens/performance/Toggle.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMenu>

#include <optional>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

// Above and below each item's row.
constexpr int rowPadding = 3;

// Builds a TextView in the system font at the given size and weight, parented so it is destroyed
// with its parent widget.
TextView* text(const QString& value, qreal size, QFont::Weight weight, QWidget* parent) {
    auto* view = new TextView(value, parent);
    view->setTextFont(Fonts::system(size, weight));
    return view;
}

// A systemd unit's running state in the words shown beside its switch; nothing for other jobs
// or when its service manager did not say.
std::optional<QString> runningText(const ferrow::LaunchItem& item) {
    // No state reported means no text, and showItem then hides the state line.
    if (!item.runningState) {
        return std::nullopt;
    }
    const std::string& state = *item.runningState;
    // A unit that is reloading is still up, so it reads as Running too.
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
    // Any state not matched above, such as "inactive", falls through to this.
    return QCoreApplication::translate("LaunchItemsPane", "Not running");
}

} // namespace

LaunchItemRow::LaunchItemRow(QWidget* parent) : QWidget(parent) {
    auto* line = new QHBoxLayout(this);
    // Only vertical padding; the row's horizontal inset comes from the list it sits in.
    line->setContentsMargins(0, rowPadding, 0, rowPadding);
    line->setSpacing(space::rowGap);

    // Starts as the gear; showItem swaps it for the warning triangle when the item's program is
    // missing.
    icon_ = new SymbolView(QStringLiteral("gearshape"), 14, this);
    line->addWidget(icon_);

    auto* texts = new QVBoxLayout();
    texts->setSpacing(space::hairline);
    auto* ownerLine = new QHBoxLayout();
    ownerLine->setSpacing(space::smallGap);
    owner_ = text(QString(), type::body, QFont::Medium, this);
    ownerLine->addWidget(owner_);
    // The two badges get their fixed text here; showItem only shows or hides them.
    broken_ = text(QCoreApplication::translate("LaunchItemsPane", "Broken"), type::badge,
                   QFont::DemiBold, this);
    broken_->setColor(palette::discard);
    ownerLine->addWidget(broken_);
    alwaysRunning_ = text(QCoreApplication::translate("LaunchItemsPane", "Always running"),
                          type::badge, QFont::Normal, this);
    alwaysRunning_->setOpacity(0.55);
    ownerLine->addWidget(alwaysRunning_);
    ownerLine->addStretch(1);
    texts->addLayout(ownerLine);
    label_ = text(QString(), type::caption, QFont::Normal, this);
    label_->setOpacity(0.55);
    texts->addWidget(label_);
    // Stretch factor 1 gives the text column all spare width, pushing Remove, the state and the
    // switch to the right edge.
    line->addLayout(texts, 1);

    remove_ = new SecondaryButton(QCoreApplication::translate("LaunchItemsPane", "Remove"), this);
    remove_->setFont(Fonts::system(type::caption, QFont::Medium));
    line->addWidget(remove_);
    connect(remove_, &QAbstractButton::clicked, this, [this] {
        // Pressed once: the row comes back from the reload that follows the removal, which the
        // application state reports.
        remove_->setEnabled(false);
        // Sends item_ as it is at click time, that is, the item the last showItem stored.
        emit removeRequested(item_);
    });
    state_ = text(QString(), type::caption, QFont::Normal, this);
    line->addWidget(state_);
    toggle_ = new Toggle(this);
    line->addWidget(toggle_);
    // Only forwards the request with the stored item. The switch's shown position is set again
    // from isDisabled on the next showItem.
    connect(toggle_, &Toggle::requested, this,
            [this](bool on) { emit switchRequested(item_, on); });

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        // A stack menu: exec blocks until it closes, and the menu is destroyed when the lambda
        // returns.
        QMenu menu(this);
        showRevealAvailability(
            menu, *menu.addAction(QCoreApplication::translate("LaunchItemsPane", "Show in Folder"),
                                  this, [this] { emit revealRequested(item_); }));
        menu.exec(mapToGlobal(at));
    });
}

SecondaryButton* LaunchItemRow::removeButton() const {
    // Hidden means showItem found an item outside the user-agent domain, so callers get null
    // instead of a button they cannot use.
    return remove_->isHidden() ? nullptr : remove_;
}

void LaunchItemRow::showItem(const ferrow::LaunchItem& item,
                             const std::optional<std::string>& unavailable) {
    // Stored so that later clicks report this item even after the model's list has been replaced.
    item_ = item;
    const bool missing = item.programMissing();
    icon_->setName(missing ? QStringLiteral("exclamationmark.triangle.fill")
                           : QStringLiteral("gearshape"));
    icon_->setColor(missing ? palette::discard : palette::ink3);
    owner_->setText(QString::fromStdString(item.owner()));
    broken_->setVisible(missing);
    // An item with no broken reason gets an empty tooltip, clearing one left from an earlier item
    // on a reused row.
    broken_->setToolTip(QString::fromStdString(item.brokenReason().value_or(std::string())));
    alwaysRunning_->setVisible(item.keepAlive);
    label_->setText(QString::fromStdString(item.label));

    // The bus names the row's controls after the item they act on: its owner, and its job when
    // that says more (one owner can have several).
    const QString owner = QString::fromStdString(item.owner());
    const QString label = QString::fromStdString(item.label);
    // For example, owner "alpha" with label "alpha.sync" gives "alpha (alpha.sync)". When owner
    // and label are equal, the owner alone is used.
    const QString name =
        owner == label
            ? owner
            : QCoreApplication::translate("LaunchItemsPane", "%1 (%2)").arg(owner, label);
    remove_->setAccessibleName(
        QCoreApplication::translate("LaunchItemsPane", "Remove %1").arg(name));
    toggle_->setAccessibleName(name);
    remove_->setVisible(item.domain == ferrow::LaunchItem::Domain::userAgent);
    // Re-enabled on every refill because the click handler disables it, and a row reused after the
    // reload would otherwise stay greyed out.
    remove_->setEnabled(true);

    const auto running = runningText(item);
    state_->setVisible(running.has_value());
    state_->setText(running.value_or(QString()));
    // An optional compared with a literal is false when it is empty, so an item with no state
    // takes the dimmed branch.
    if (item.runningState == "failed") {
        state_->setColor(palette::discard);
        state_->setOpacity(1);
    } else {
        // Both branches set colour and opacity, so a reused row that was Failed before does not
        // keep the red.
        state_->setColor(std::nullopt);
        state_->setOpacity(0.55);
    }

    toggle_->setChecked(!item.isDisabled);
    toggle_->setToolTip(QString::fromStdString(item.label));
    // The label tooltip is set first so that, when the switch cannot be turned, the reason
    // replaces it; when it can, the label stays.
    toggle_->setEnabled(!unavailable);
    if (unavailable) {
        toggle_->setToolTip(QString::fromStdString(*unavailable));
    }
}

} // namespace brimvale
