/*
 * Builds a row of text buttons, one per entry of the node's ancestry in that order, with a chevron
 * mark between each pair. Every button emits chosen with its own node; the last button is drawn in
 * the primary text colour and the others in ink2. CrumbButton is a local button that paints only
 * its text and the focus ring, inset so the ring fits around the text.
 */
#include "screens/spacelens/Breadcrumb.h"

#include "design/focus/FocusRing.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "screens/spacelens/SymbolMark.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

// Room around a name for the focus ring.
constexpr int ringRoom = 4;

// A name as a plain text button in the monospaced design, ringed in the accent while focused.
class CrumbButton : public QAbstractButton {
public:
    // A fixed size policy keeps each name at its text width; the stretch at the end of the row
    // takes the room left over.
    CrumbButton(const QString& text, std::optional<ColorPair> color, QWidget* parent)
        : QAbstractButton(parent), color_(color) {
        setText(text);
        setFont(Fonts::monospaced(type::callout));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        // The text's advance plus 2 px and the ring's room on each side: 60 px of text gives 60 +
        // 2 + 8 = 70 wide.
        return {metrics.horizontalAdvance(text()) + 2 + 2 * ringRoom,
                metrics.height() + 2 * ringRoom};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Without a colour of its own the name uses the primary text colour.
        QColor colour = color_ ? color_->resolve() : palette::primaryText.resolve();
        if (isDown()) {
            // While pressed the text is drawn at 60% opacity.
            colour.setAlphaF(0.6F);
        }
        painter.setPen(colour);
        painter.setFont(font());
        // The text is inset horizontally by the ring's room, so the ring drawn round the whole
        // button clears it.
        painter.drawText(rect().adjusted(ringRoom, 0, -ringRoom, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, text());
        painter.setRenderHint(QPainter::Antialiasing);
        focusRing::paint(painter, *this, QRectF(rect()),
                         {shapes::Outline::Kind::rounded, metrics::radius::smallButton});
    }

private:
    std::optional<ColorPair> color_;
};

} // namespace

Breadcrumb::Breadcrumb(const NodePtr& node,
                       const std::function<QString(const ferrow::SpaceNode&)>& nameOf,
                       QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The names' own room for the ring stands in for part of the gap between them.
    row->setSpacing(std::max(0, space::labelGap - ringRoom));
    const auto chain = node->ancestry();
    for (std::size_t i = 0; i < chain.size(); ++i) {
        // The last entry of the chain is the node passed in; it gets no colour and so the primary
        // one.
        const bool last = i + 1 == chain.size();
        auto* button = new CrumbButton(nameOf(*chain[i]),
                                       last ? std::nullopt : std::optional(palette::ink2), this);
        connect(button, &QAbstractButton::clicked, this,
                [this, target = chain[i]] { emit chosen(target); });
        buttons_.push_back(button);
        row->addWidget(button, 0, Qt::AlignVCenter);
        if (!last) {
            auto* separator =
                new SymbolMark(QStringLiteral("chevron.right"), 9, palette::ink3, this);
            // The chevron lets the pointer through to what is under it.
            separator->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(separator, 0, Qt::AlignVCenter);
        }
    }
    // The stretch keeps the crumbs packed to the left.
    row->addStretch(1);
}

} // namespace brimvale
