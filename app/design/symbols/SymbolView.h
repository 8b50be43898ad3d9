#pragma once

#include "design/style/ColorPair.h"

#include <QBrush>
#include <QFont>
#include <QWidget>

class QPainter;

#include <functional>
#include <optional>

namespace brimvale {

// One symbol of the catalogue in a fixed box, filled with a palette colour (resolved when
// painted), a brush made when painted (gradients), or the inherited text colour at an opacity. The
// one symbol widget of the design: screens and the shell show a symbol with it, and the clickable
// marks and small symbol buttons paint through `paintCentered`.
class SymbolView : public QWidget {
    Q_OBJECT
public:
    SymbolView(const QString& name, qreal fontSize, QWidget* parent = nullptr);
    void setName(const QString& name);
    QString name() const { return name_; }
    void setColor(ColorPair color);
    void setBrushMaker(std::function<QBrush(const QRectF&)> maker);
    // With no colour of its own: the inherited text colour at this opacity.
    void setOpacity(qreal opacity);
    // The box is `width` wide, the symbol centred in it.
    void setBoxWidth(int width);
    QSize sizeHint() const override;
    // Paints a symbol fitted in `box` in one colour.
    static void paintSymbol(QPainter& painter, const QRectF& box, const QString& name,
                            const QColor& color);
    // Paints a symbol in a square of `side` centred in `area`: how every symbol widget draws
    // (this view, the breadcrumb's marks, the settings' small buttons).
    static void paintCentered(QPainter& painter, const QRectF& area, qreal side,
                              const QString& name, const QBrush& brush,
                              QFont::Weight weight = QFont::Normal);
    // The colour a plain fill paints with now.
    QColor currentColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    qreal side_;
    int width_;
    std::optional<ColorPair> color_;
    std::function<QBrush(const QRectF&)> brushMaker_;
    qreal opacity_ = 1.0;
};

} // namespace brimvale
