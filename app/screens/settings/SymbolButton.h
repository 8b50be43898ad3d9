#pragma once

#include <QToolButton>

namespace brimvale {

// A small button showing a symbol of the catalogue, painted as `SymbolView` paints in the
// button's text colour, so it follows the appearance and dims when disabled.
class SymbolButton : public QToolButton {
    Q_OBJECT
public:
    SymbolButton(QString symbol, QWidget* parent = nullptr);

    QString symbol() const { return symbol_; }
    QSize sizeHint() const override { return {24, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
};

} // namespace brimvale
