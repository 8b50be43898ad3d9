#pragma once

#include "design/style/ColorPair.h"

#include <QWidget>

#include <utility>
#include <vector>

namespace brimvale {

// A ring of proportions: a `sunk` track and one arc per fraction, clockwise from 12 o'clock in
// order, with flat ends; an optional widget in the middle. The strokes stay inside the widget.
class Ring : public QWidget {
    Q_OBJECT
public:
    using Fraction = std::pair<qreal, ColorPair>;

    Ring(std::vector<Fraction> fractions, qreal lineWidth, QWidget* center = nullptr,
         QWidget* parent = nullptr);

    void setFractions(std::vector<Fraction> fractions);
    const std::vector<Fraction>& fractions() const { return fractions_; }
    // Where each arc starts, as parts of a turn: the running sums of the fractions before it.
    static std::vector<qreal> starts(const std::vector<Fraction>& fractions);
    QWidget* center() const { return center_; }
    // The circle the strokes are centred on.
    QRectF circleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<Fraction> fractions_;
    qreal lineWidth_;
    QWidget* center_;
};

} // namespace brimvale
