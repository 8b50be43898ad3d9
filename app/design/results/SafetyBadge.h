#pragma once

#include "core/Safety.h"
#include "design/style/ColorPair.h"

#include <QPixmap>
#include <QWidget>

namespace brimvale {

// The risk of removing an item: its title ("Safe", "Review", "Careful") in the badge colour
// (keep, amberText, discard) on a 14 % tint of it, in a small rounded rectangle.
class SafetyBadge : public QWidget {
    Q_OBJECT
public:
    explicit SafetyBadge(ferrow::Safety safety, QWidget* parent = nullptr);

    ferrow::Safety safety() const { return safety_; }
    QString text() const;
    static ColorPair badgeColor(ferrow::Safety safety);
    // The badge drawn once per safety, appearance and pixel ratio, for tables that paint their
    // cells.
    static QPixmap pixmap(ferrow::Safety safety, qreal ratio);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ferrow::Safety safety_;
};

} // namespace brimvale
