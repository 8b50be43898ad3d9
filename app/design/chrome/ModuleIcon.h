#pragma once

#include "design/style/ModuleTheme.h"

#include <QWidget>

#include <optional>

class QPainter;

namespace brimvale {

// A module's icon in `rect` (a square): a rounded square in the theme's gradient with a gloss on
// its upper half and the theme's symbol in white at half its size.
void paintModuleIcon(QPainter& painter, const QRectF& rect, const ModuleTheme& theme);

// The glow an icon casts in its theme's start colour.
struct IconGlow {
    qreal opacity = 0;
    qreal radius = 0;
    qreal offsetY = 0;
};
// Paints the glow of an icon square (before the icon itself).
void paintModuleIconGlow(QPainter& painter, const QRectF& rect, const ModuleTheme& theme,
                         const IconGlow& glow);

// A module icon widget of a given size. Its glow, which falls outside the icon, is painted by the
// widget that holds it (paintModuleIconGlow with the icon's geometry), so the icon needs no room
// beyond its square.
class ModuleIcon : public QWidget {
    Q_OBJECT
public:
    // An icon of a given theme.
    ModuleIcon(const ModuleTheme& theme, qreal size, QWidget* parent = nullptr);
    // An icon that takes its theme from the enclosing scope, with `symbol` in place of the
    // scope's own when given.
    explicit ModuleIcon(qreal size, const QString& symbol = {}, QWidget* parent = nullptr);

    void setTheme(const ModuleTheme& theme);
    // The theme drawn now.
    ModuleTheme currentTheme() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<ModuleTheme> theme_;
    QString symbol_;
    qreal size_;
};

} // namespace brimvale
