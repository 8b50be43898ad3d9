/*
 * Draws the toolbar's History button and builds the main window's right-hand column: a toolbar row
 * holding the button, above the selected module's screen. sync runs once at construction and again
 * on each selectionChanged. It retints the backdrop and palette every time, but replaces the
 * screen only when the module differs from the one shown. The button itself only raises the
 * model's history flag.
 */
#include "shell/window/DetailColumn.h"

#include "design/focus/FocusRing.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/style/Shapes.h"
#include "design/symbols/Symbols.h"
#include "models/AppModel.h"
#include "shell/window/DetailScreens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace brimvale {

HistoryToolButton::HistoryToolButton(QWidget* parent) : QAbstractButton(parent) {
    setText(tr("History"));
    setToolTip(tr("Cleanup history and Put Back"));
    setCursor(Qt::PointingHandCursor);
}

QSize HistoryToolButton::sizeHint() const {
    const QFontMetrics textMetrics(Fonts::system(metrics::type::subtitle));
    // The width adds left padding, the symbol's box, the gap, the label's advance and right
    // padding; the height is a fixed 28.
    return {metrics::space::l + qRound(Symbols::boxFor(metrics::type::body)) +
                metrics::space::smallGap + textMetrics.horizontalAdvance(text()) +
                metrics::space::xl,
            28};
}

void HistoryToolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps antialiased one-pixel edges inside the widget.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A pressed button gets a 10% fill and a hovered one 6%; otherwise nothing is drawn behind the
    // symbol.
    if (isDown() || underMouse()) {
        painter.fillPath(shapes::rounded(area, metrics::radius::row),
                         palette::primaryTextAt(isDown() ? 0.1 : 0.06));
    }
    const qreal side = Symbols::boxFor(metrics::type::body);
    const QColor ink = palette().color(QPalette::WindowText);
    Symbols::paint(painter, QRectF(metrics::space::l, (height() - side) / 2, side, side),
                   QStringLiteral("clock.arrow.circlepath"), ink);
    painter.setFont(Fonts::system(metrics::type::subtitle));
    painter.setPen(ink);
    // The text starts after the symbol and the gap, left aligned and vertically centred.
    painter.drawText(
        QRectF(metrics::space::l + side + metrics::space::smallGap, 0, width(), height()),
        Qt::AlignLeft | Qt::AlignVCenter, text());
    focusRing::paint(painter, *this, area, {shapes::Outline::Kind::rounded, metrics::radius::row});
}

// The button is made without a parent; adding it to the toolbar layout gives it this column as
// parent.
DetailColumn::DetailColumn(AppModel& model, QWidget* parent)
    : ModuleBackdrop(brimvale::theme(model.selection().value_or(Module::smartScan)), parent),
      model_(model), history_(new HistoryToolButton()) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* toolbar = new QHBoxLayout();
    toolbar->setContentsMargins(metrics::space::xl, metrics::space::m, metrics::space::xl, 0);
    toolbar->addStretch(1);
    toolbar->addWidget(history_);
    column->addLayout(toolbar);
    connect(history_, &QAbstractButton::clicked, this, [this] { model_.setShowHistory(true); });
    connect(&model_, &AppModel::selectionChanged, this, &DetailColumn::sync);
    // screen_ starts null, so this first call always builds a screen.
    sync();
}

void DetailColumn::sync() {
    const Module module = model_.selection().value_or(Module::smartScan);
    const ModuleTheme look = brimvale::theme(module);
    ThemeScope::set(this, look);
    setTheme(look);
    // Controls on a module's screen take the module's colour instead of the window's amber.
    QPalette tinted = palette();
    const QColor start = look.start.resolve();
    tinted.setColor(QPalette::Highlight, start);
    tinted.setColor(QPalette::Link, start);
    setPalette(tinted);
    // This return comes after the retint, so the colours still update. No selection and Smart Scan
    // both map to Smart Scan, so a change from one to the other keeps the existing screen.
    if (screen_ != nullptr && shown_ == module) {
        return;
    }
    // A module's screen starts afresh each time it is chosen.
    delete screen_;
    shown_ = module;
    screen_ = makeDetailScreen(module, model_, this);
    // layout() is the vertical layout made in the constructor, so the cast holds.
    static_cast<QVBoxLayout*>(layout())->addWidget(screen_, 1);
}

} // namespace brimvale
