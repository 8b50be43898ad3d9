#pragma once

#include "design/style/ColorPair.h"

#include <QAbstractButton>

namespace brimvale {

// A symbol of the catalogue drawn at a font size in one colour, painted as `SymbolView` paints;
// clickable when connected (the chevrons of the breadcrumb and of folder rows).
class SymbolMark : public QAbstractButton {
    Q_OBJECT
public:
    SymbolMark(const QString& symbol, qreal fontSize, ColorPair color, QWidget* parent = nullptr);

    QString symbol() const { return symbol_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    qreal fontSize_;
    ColorPair color_;
};

} // namespace brimvale
