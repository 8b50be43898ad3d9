/*
 * Shows one set of photos as a card: a header line with the date, count, reason tags and the space
 * freed, over a strip of PhotoSetCell thumbnails that scrolls sideways. PhotoGroupRow holds the
 * set in a shared pointer that it hands to every cell and to every cell's context menu. setGroup
 * swaps in a new set by resizing the lists of tags and cells, rebinding the widgets it keeps, and
 * creating or deleting only the difference. Each cell reads its marked state from the model when
 * it paints. The row repaints every cell when the model's selection changes, and a cell's click or
 * menu goes straight to the model.
 */
#include "screens/photos/PhotoGroupRow.h"

#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/style/Shapes.h"
#include "design/surfaces/ClearScroll.h"
#include "design/surfaces/GlassCard.h"
#include "design/symbols/Symbols.h"
#include "design/text/TextView.h"
#include "models/DisplayText.h"
#include "models/modules/PhotosModel.h"
#include "screens/photos/PhotoPainting.h"
#include "screens/photos/PhotoTexts.h"
#include "screens/photos/ThumbnailCache.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

// Inside a set's card.
constexpr int setPadding = 14;

// The space between a cell's edge and its thumbnail, on every side.
constexpr int cellPadding = 4;

// A reason of a set: its text in `keep`, outlined by a capsule of `keep`.
class ReasonTag : public TextView {
public:
    explicit ReasonTag(const QString& text, QWidget* parent = nullptr) : TextView(text, parent) {
        setTextFont(Fonts::system(type::footnote));
        setColor(palette::keep);
        setContentsMargins(space::smallGap, space::lineGap, space::smallGap, space::lineGap);
        setAlignment(Qt::AlignCenter);
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        // The text's advance plus 14 across and the font height plus 4 down, so a text 40 wide
        // asks for 54.
        return {metrics.horizontalAdvance(text()) + 12 + 2, metrics.height() + 4};
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // The painter lives in its own scope so it is ended before TextView::paintEvent opens
            // its own painter on the same widget.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            shapes::strokeInside(painter, rect(), {}, palette::keep.resolve(), 1);
        }
        TextView::paintEvent(event);
    }
};

} // namespace

PhotoSetCell::PhotoSetCell(PhotosModel& model, ThumbnailCache& thumbnails,
                           std::shared_ptr<const ferrow::PhotoGroup> group, std::string id,
                           QWidget* parent)
    : QWidget(parent), model_(model), thumbnails_(thumbnails), group_(std::move(group)),
      id_(std::move(id)) {
    // 120 + 2 × 4, so 128 square.
    setFixedSize(PhotoSetCell::sizeHint());
    setCursor(Qt::PointingHandCursor);
}

// The group is always replaced. Only a change of identifier drops the wait for the old thumbnail;
// the size and the cell as receiver match what paintEvent asked the cache for.
void PhotoSetCell::bind(std::shared_ptr<const ferrow::PhotoGroup> group, std::string id) {
    group_ = std::move(group);
    if (id != id_) {
        // The photo shown before is not waited for any more.
        thumbnails_.forget(QByteArray::fromStdString(id_), thumbRect().size().toSize(), this);
        id_ = std::move(id);
    }
    update();
}

QSize PhotoSetCell::sizeHint() const {
    return {thumbSide + 2 * cellPadding, thumbSide + 2 * cellPadding};
}

bool PhotoSetCell::isMarked() const {
    return model_.selected().contains(id_);
}

// Compares with the set's bestID, so it is true for at most one identifier, or for every cell that
// shows that identifier.
bool PhotoSetCell::isBest() const {
    return group_->bestID == id_;
}

QRectF PhotoSetCell::thumbRect() const {
    return {cellPadding, cellPadding, thumbSide, thumbSide};
}

void PhotoSetCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF thumb = thumbRect();
    const bool marked = isMarked();
    const auto shown =
        thumbnails_.thumbnail(QByteArray::fromStdString(id_), thumb.size().toSize(), this);
    painter.save();
    painter.setClipPath(shapes::rounded(thumb, metrics::radius::thumbnail));
    painter.setOpacity(marked ? 0.55 : 1.0);
    photopaint::paintThumbnail(painter, thumb, shown);
    painter.restore();

    if (!marked) {
        // Kept photos are ringed in amber, 4 points beyond the thumbnail.
        shapes::strokeInside(painter, thumb.adjusted(-4, -4, 4, 4),
                             {shapes::Outline::Kind::rounded, metrics::radius::thumbnailHighlight},
                             palette::amber.resolve(), 3);
    }
    if (isBest()) {
        const QFont font = Fonts::system(type::badge, QFont::Bold);
        const QFontMetricsF metrics(font);
        const QString text = tr("Best");
        const qreal star = Symbols::boxFor(10);
        // Padding of 6, the star, 3 between the star and the text, the text, then 6 of padding.
        const qreal width = 6 + star + 3 + metrics.horizontalAdvance(text) + 6;
        const QRectF badge(thumb.left() + 6, thumb.top() + 6, width, metrics.height() + 4);
        painter.fillPath(shapes::capsule(badge), palette::amber.resolve());
        const QColor ink = palette::amberInk.resolve();
        Symbols::paint(painter, QRectF(badge.left() + 6, badge.center().y() - star / 2, star, star),
                       QStringLiteral("star.fill"), ink);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QRectF(badge.left() + 6 + star + 3, badge.top(),
                                metrics.horizontalAdvance(text) + 1, badge.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, text);
    }
    if (marked) {
        const qreal side = photopaint::tickSide;
        photopaint::paintDiscardTick(
            painter, QRectF(thumb.right() - 6 - side, thumb.bottom() - 6 - side, side, side));
    }
}

void PhotoSetCell::mouseReleaseEvent(QMouseEvent* event) {
    // The point must still be inside the cell, so a press dragged out and released elsewhere
    // toggles nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        model_.toggle(id_);
    }
}

QMenu* PhotoSetCell::openMenu(const QPoint& at) {
    auto* menu = new QMenu(this);
    // The menu deletes itself once closed. popup does not block, so the caller gets the menu while
    // it is still open.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The photo the menu was opened on, even if the cell shows another one by then.
    menu->addAction(tr("Keep Only This"), this,
                    [this, group = group_, id = id_] { model_.setKeeper(id, *group); });
    menu->popup(mapToGlobal(at));
    return menu;
}

void PhotoSetCell::contextMenuEvent(QContextMenuEvent* event) {
    openMenu(event->pos());
}

QString PhotoGroupRow::dateText(const ferrow::PhotoGroup& group) {
    // The first photo's creation date stands for the whole set.
    if (group.items.empty() || !group.items.front().creationDate) {
        return tr("Unknown date");
    }
    return phototexts::dateAndTime(*group.items.front().creationDate);
}

PhotoGroupRow::PhotoGroupRow(PhotosModel& model, ThumbnailCache& thumbnails,
                             ferrow::PhotoGroup group, QWidget* parent)
    : QWidget(parent), model_(model), thumbnails_(thumbnails) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new GlassCard(setPadding);
    outer->addWidget(card);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::rowGap);

    header_ = new QHBoxLayout;
    header_->setSpacing(space::itemGap);
    date_ = new TextView;
    date_->setTextFont(Fonts::system(type::body, QFont::DemiBold));
    header_->addWidget(date_, 0, Qt::AlignVCenter);
    count_ = new TextView;
    count_->setTextFont(Fonts::system(type::callout));
    count_->setColor(palette::ink2);
    header_->addWidget(count_, 0, Qt::AlignVCenter);
    header_->addStretch(1);
    frees_ = new TextView;
    frees_->setTextFont(Fonts::monospacedDigits(type::callout));
    frees_->setColor(palette::ink2);
    header_->addWidget(frees_, 0, Qt::AlignVCenter);
    column->addLayout(header_);

    auto* strip = new QWidget;
    strip_ = new QHBoxLayout(strip);
    strip_->setContentsMargins(0, 0, 0, 0);
    strip_->setSpacing(space::rowGap);
    // The stretch stays last, and cells are inserted before it, so they pack to the left.
    strip_->addStretch(1);
    stripScroller_ = clearScroll(strip);
    stripScroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stripScroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both scroll bars off, the strip is exactly one cell high: 128.
    stripScroller_->setFixedHeight(PhotoSetCell::thumbSide + 2 * cellPadding);
    column->addWidget(stripScroller_);
    card->setContent(content);
    // The header and the strip take the card's whole width (the size to the far side).
    card->layout()->setAlignment(content, Qt::AlignTop);

    connect(&model, &PhotosModel::selectedChanged, this, [this] {
        for (PhotoSetCell* cell : cells_) {
            cell->update();
        }
    });
    setGroup(std::move(group));
}

void PhotoGroupRow::setGroup(ferrow::PhotoGroup group) {
    // The set is shared with every cell and open menu, so an old set stays alive for as long as
    // any of them hold it.
    group_ = std::make_shared<const ferrow::PhotoGroup>(std::move(group));
    date_->setText(dateText(*group_));
    count_->setText(tr("· %1 photos").arg(group_->items.size()));
    frees_->setText(tr("Frees %1").arg(sizeText(group_->reclaimable())));

    // The tags sit between the count and the stretch.
    const std::size_t reasons = group_->reasons.size();
    // Surplus tags go from the end. The rest are reused in order by setting their text.
    while (tags_.size() > reasons) {
        delete tags_.back();
        tags_.pop_back();
    }
    for (std::size_t i = 0; i < reasons; ++i) {
        const QString text = QString::fromStdString(group_->reasons[i]);
        if (i < tags_.size()) {
            tags_[i]->setText(text);
        } else {
            auto* tag = new ReasonTag(text);
            tags_.push_back(tag);
            // Index 2 + i puts a new tag after the date (0) and the count (1), and before the
            // stretch and frees_.
            header_->insertWidget(2 + static_cast<int>(i), tag, 0, Qt::AlignVCenter);
        }
    }

    const std::size_t photos = group_->items.size();
    while (cells_.size() > photos) {
        // Binding to an empty identifier first makes the cell drop the wait for its old thumbnail
        // before it is deleted.
        cells_.back()->bind(group_, {});
        delete cells_.back();
        cells_.pop_back();
    }
    for (std::size_t i = 0; i < photos; ++i) {
        const std::string& id = group_->items[i].id;
        if (i < cells_.size()) {
            cells_[i]->bind(group_, id);
        } else {
            auto* cell = new PhotoSetCell(model_, thumbnails_, group_, id);
            cells_.push_back(cell);
            strip_->insertWidget(static_cast<int>(i), cell, 0, Qt::AlignVCenter);
        }
    }
    // A new set is shown from its first photo, whatever strip position the row had before.
    stripScroller_->horizontalScrollBar()->setValue(0);
}

} // namespace brimvale
