#pragma once

#include "design/style/ModuleTheme.h"

#include <QStringList>
#include <QWidget>

#include <optional>

namespace brimvale {

// One selling point of a start page: a check mark in the theme's gradient and the text, in a
// translucent capsule with a faint border.
class Chip : public QWidget {
    Q_OBJECT
public:
    // Without a theme the chip takes the enclosing scope's when painted.
    Chip(const QString& text, std::optional<ModuleTheme> theme, QWidget* parent = nullptr);

    QString text() const { return text_; }
    // The check mark's box inside the chip.
    QRectF symbolRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    std::optional<ModuleTheme> theme_;
};

// The chips of a start page's points, wrapped into centred rows 8 apart.
class FlowChips : public QWidget {
    Q_OBJECT
public:
    FlowChips(const QStringList& points, const std::optional<ModuleTheme>& theme,
              QWidget* parent = nullptr);

    QList<Chip*> chips() const;
};

} // namespace brimvale
