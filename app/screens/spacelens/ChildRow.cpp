/*
 * Builds one row of the Space Lens child list and the ShareBar it holds. The row lays out a check
 * box, colour mark, icon, name, share bar, size, and a chevron or an equally wide gap. The check
 * box is the row's focus proxy, and an event filter on it turns its focus changes into a repaint
 * plus focusChanged, and its key presses into open, menu and cursor-move signals. Checking is
 * reported by checkToggled, while setChecked sets the box silently so the list can mirror the
 * selection without echoing it back. Hover, double click and the menu are reported as signals
 * only; the row edits no model itself.
 */
#include "screens/spacelens/ChildRow.h"

#include "design/focus/FocusRing.h"
#include "design/results/FileIcon.h"
#include "design/results/SizeText.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/style/Shapes.h"
#include "design/text/TextView.h"
#include "models/DisplayText.h"
#include "models/PathTexts.h"
#include "screens/common/ItemViews.h"
#include "screens/common/RevealAvailability.h"
#include "screens/common/RowKeys.h"
#include "screens/spacelens/SunburstGeometry.h"
#include "screens/spacelens/SymbolMark.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

// Above and below a child's row.
constexpr int rowPadding = 5;

// Side of the colour mark in pixels; the mark widget is made this size and paintEvent fills its
// box.
constexpr qreal markSide = 10;

// The share bar's gradient, the same in both appearances.
constexpr ColorPair barStart = fixedColor(0x8A3FF0);
constexpr ColorPair barEnd = fixedColor(0x2F6BEB);

} // namespace

ShareBar::ShareBar(double share, QWidget* parent)
    : QWidget(parent), share_(std::clamp(share, 0.0, 1.0)) {
    setMinimumWidth(24);
    setMaximumWidth(80);
    setFixedHeight(5);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ShareBar::sizeHint() const {
    return {80, 5};
}

QRectF ShareBar::filledRect() const {
    // The fill starts at the left edge and takes the share of the width: 80 px wide at 0.25 gives
    // 20 px.
    return {0, 0, width() * share_, static_cast<qreal>(height())};
}

void ShareBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shapes::capsule(rect()), palette::sunk.resolve());
    const QRectF filled = filledRect();
    // A share of zero leaves only the sunk capsule.
    if (filled.width() > 0) {
        QLinearGradient gradient(0, 0, 1, 1);
        // In object mode the 0,0 to 1,1 gradient spans the filled capsule's own box diagonally, so
        // a short fill still shows both ends of the gradient.
        gradient.setCoordinateMode(QGradient::ObjectMode);
        gradient.setColorAt(0, barStart.resolve());
        gradient.setColorAt(1, barEnd.resolve());
        painter.fillPath(shapes::capsule(filled), gradient);
    }
}

ChildRow::ChildRow(NodePtr child, int index, std::int64_t folderSize, const QString& name,
                   QWidget* parent)
    : QWidget(parent), child_(std::move(child)), index_(index) {
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(space::itemGap, rowPadding, space::itemGap, rowPadding);
    row->setSpacing(space::itemGap);

    check_ = new QCheckBox(this);
    // The list makes one row's box its Tab stop.
    check_->setFocusPolicy(Qt::ClickFocus);
    // A folder that could not be read has no size to tell: it says so instead of "0 bytes".
    const QString sizeWords = child_->unreadable ? tr("can't read") : sizeText(child_->size);
    check_->setAccessibleName(tr("Select %1, %2").arg(name, sizeWords));
    // The filter sees the box's focus and key events before the box does; see eventFilter.
    check_->installEventFilter(this);
    // Focus given to the row goes to its check box, which is how focusRow's setFocus on the row
    // lands on the box.
    setFocusProxy(check_);
    connect(check_, &QCheckBox::toggled, this, &ChildRow::checkToggled);
    row->addWidget(check_, 0, Qt::AlignVCenter);

    mark_ = new QWidget(this);
    // An empty placeholder whose box paintEvent fills with the row's colour; it lets the pointer
    // through to the row.
    mark_->setFixedSize(static_cast<int>(markSide), static_cast<int>(markSide));
    mark_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(mark_, 0, Qt::AlignVCenter);

    row->addWidget(new FileIcon(pathtexts::iconPath(child_->path), 16, this), 0, Qt::AlignVCenter);

    name_ = new TextView(name, this);
    name_->setElideMode(Qt::ElideMiddle);
    name_->setToolTip(child_->unreadable ? tr("%1: Brimvale can't read this folder, so its size "
                                              "is unknown")
                                               .arg(pathtexts::abbreviated(child_->path))
                                         : pathtexts::abbreviated(child_->path));
    // Long names give way first (elided in the middle), so the sizes stay in view; the name has
    // three parts of the room the share bar has one of, so that it shows whole at the smallest
    // window where the bar can shrink.
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name_->setMinimumWidth(40);
    row->addWidget(name_, 3, Qt::AlignVCenter);
    row->addSpacing(space::labelGap);

    // The child's part of the folder; the max keeps a folder size of zero from dividing by zero:
    // 250 MB in a 1 GB folder gives 0.25.
    const double share = static_cast<double>(child_->size) /
                         static_cast<double>(std::max<std::int64_t>(folderSize, 1));
    bar_ = new ShareBar(share, this);
    row->addWidget(bar_, 1, Qt::AlignVCenter);

    auto* size = new SizeText(child_->size, QFont::DemiBold, this);
    size->setFont(Fonts::system(type::callout));
    auto* sizeFrame = new QWidget(this);
    // A fixed 66 px frame with the size pushed to its right edge, so sizes line up down the list.
    sizeFrame->setFixedWidth(66);
    auto* sizeLayout = new QHBoxLayout(sizeFrame);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeLayout->addStretch(1);
    sizeLayout->addWidget(size);
    size_ = size;
    // For an unreadable child the size text stays in the frame but hidden, and "Can't read" is
    // shown beside it; size_ still points at the hidden size.
    if (child_->unreadable) {
        auto* unknown = new TextView(tr("Can't read"), sizeFrame);
        unknown->setTextFont(Fonts::system(type::caption));
        unknown->setColor(palette::amberText);
        sizeLayout->addWidget(unknown);
        size->setVisible(false);
        unreadableText_ = unknown;
    }
    row->addWidget(sizeFrame, 0, Qt::AlignVCenter);

    // Only a folder with children gets the chevron that opens it.
    if (child_->isDirectory && !child_->children.empty()) {
        chevron_ = new SymbolMark(QStringLiteral("chevron.right"), 10, palette::ink3, this);
        chevron_->setFixedWidth(10);
        chevron_->setAccessibleName(tr("Open %1").arg(name));
        connect(chevron_, &QAbstractButton::clicked, this, &ChildRow::openRequested);
        row->addWidget(chevron_, 0, Qt::AlignVCenter);
    } else {
        // As wide as the chevron, so that every size lines up.
        auto* gap = new QWidget(this);
        gap->setFixedWidth(10);
        row->addWidget(gap);
    }
}

QRectF ChildRow::markRect() const {
    // The mark is a child of the row, so its geometry is already in row coordinates.
    return QRectF(mark_->geometry());
}

void ChildRow::setChecked(bool checked) {
    // Blocking keeps toggled, and so checkToggled, from firing when the list mirrors the model's
    // selection.
    const QSignalBlocker blocker(check_);
    check_->setChecked(checked);
}

void ChildRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The colour comes from the row's index in the sunburst's colours, so the row matches its
    // slice in the chart.
    painter.fillPath(shapes::rounded(markRect(), metrics::radius::mark),
                     sunburst::color(index_).resolve());
    // Inset by 1 px so the ring's stroke stays inside the row.
    focusRing::paint(painter, *this, QRectF(rect()).adjusted(1, 1, -1, -1),
                     {shapes::Outline::Kind::rounded, metrics::radius::row});
}

bool ChildRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == check_) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // Repainted so the row's focus ring follows the check box's focus.
            update();
            emit focusChanged(event->type() == QEvent::FocusIn);
            break;
        case QEvent::KeyPress:
            // A key taken here returns true and never reaches the check box.
            return takeKey(*static_cast<QKeyEvent*>(event));
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool ChildRow::takeKey(QKeyEvent& event) {
    switch (rowKeys::requestOf(event)) {
    case rowKeys::Request::open:
        // A held Return is still taken but fires only once, not again with each repeat.
        if (!event.isAutoRepeat()) {
            emit activated();
        }
        return true;
    case rowKeys::Request::menu:
        openMenu(keyboardMenuPoint());
        return true;
    // Space and unknown keys fall through to the cursor keys; if not taken there, the box handles
    // them itself.
    case rowKeys::Request::toggle: // the check box's own
    case rowKeys::Request::none:
        break;
    }
    if (const auto move = rowKeys::moveOf(event)) {
        emit cursorMoveRequested(*move);
        return true;
    }
    // A check box would pass the focus on with Left and Right as Tab does; in a list the row
    // stays.
    const bool sideways = event.key() == Qt::Key_Left || event.key() == Qt::Key_Right;
    // Only plain Left or Right, keypad allowed, is swallowed; with another modifier the key goes
    // on to the box.
    return sideways && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void ChildRow::enterEvent(QEnterEvent* event) {
    emit hoverChanged(true);
    QWidget::enterEvent(event);
}

void ChildRow::leaveEvent(QEvent* event) {
    emit hoverChanged(false);
    QWidget::leaveEvent(event);
}

void ChildRow::mouseDoubleClickEvent(QMouseEvent* event) {
    emit openRequested();
    QWidget::mouseDoubleClickEvent(event);
}

void ChildRow::contextMenuEvent(QContextMenuEvent* event) {
    // Asked from the keyboard, the menu opens at the row rather than at the pointer.
    openMenu(event->reason() == QContextMenuEvent::Keyboard ? keyboardMenuPoint()
                                                            : event->globalPos());
}

QPoint ChildRow::keyboardMenuPoint() const {
    // 24 px in from the left at the row's bottom edge, in screen coordinates as the menu needs.
    return mapToGlobal(QPoint(24, height()));
}

void ChildRow::openMenu(const QPoint& globalPos) {
    // A new menu, owned by the row, is made on each request.
    auto* menu = new QMenu(this);
    showRevealAvailability(
        *menu, *menu->addAction(tr("Show in Folder"), this, &ChildRow::revealRequested));
    popUpMenu(menu, globalPos);
}

} // namespace brimvale
