#pragma once

#include <QMargins>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace brimvale {

// The raised glass surface: a translucent rounded rectangle with a faint light border and a soft
// shadow. Paints into `rect` (the card itself; the shadow falls outside it).
void paintGlassCard(QPainter& painter, const QRectF& rect, qreal cornerRadius);
// The room around a glass card that its shadow needs.
QMargins glassCardShadowMargins();

// A glass card of corner radius 18 around one content widget, padded on every side and
// stretched to the full width available. Keeps room for its shadow around the card.
class GlassCard : public QWidget {
    Q_OBJECT
public:
    explicit GlassCard(qreal padding, QWidget* parent = nullptr);

    // Puts `content` in the card (the card takes ownership; a previous content is deleted).
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    // The card's own rectangle inside the widget.
    QRectF cardRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* content_ = nullptr;
};

} // namespace brimvale
