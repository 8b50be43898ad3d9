#pragma once

#include "design/style/Metrics.h"
#include "models/Module.h"

#include <QAbstractButton>

#include <vector>

namespace brimvale {

// One module of the Smart Scan's results: its icon, title and detail line, its figure and a
// chevron, tinted with the module's colour. The whole card is the button. The glass under it, with
// its shadow reaching past the card, is painted by the grid that holds the cards.
class ModuleCard : public QAbstractButton {
    Q_OBJECT
public:
    explicit ModuleCard(Module module, QWidget* parent = nullptr);

    Module module() const { return module_; }
    void setTexts(const QString& value, const QString& detail);
    QString value() const { return value_; }
    QString detail() const { return detail_; }
    // The detail line as the card's width shows it: parts after a " · " that do not fit are left
    // out before the rest is elided, and the whole line stays in the tool tip.
    QString shownDetail() const;
    // The card's own rectangle and the icon's square inside the widget.
    QRectF cardRect() const;
    QRectF iconRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int padding = 14;
    static constexpr int iconSize = 40;
    static constexpr qreal cornerRadius = metrics::radius::moduleCard;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the value and the title and detail texts go at the card's current size.
    struct TextLayout {
        QRectF value;
        qreal textLeft = 0;
        qreal textWidth = 0;
    };
    TextLayout textLayout() const;

    Module module_;
    QString value_;
    QString detail_;
};

// The module cards, two to a row, with the glass card and shadow of each painted behind it.
class ModuleCardGrid : public QWidget {
    Q_OBJECT
public:
    explicit ModuleCardGrid(QWidget* parent = nullptr);
    void addCard(ModuleCard* card);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<ModuleCard*> cards_;
};

} // namespace brimvale
