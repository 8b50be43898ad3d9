#include "screens/photos/PhotoPainting.h"

#include "design/style/Palette.h"
#include "design/style/Shapes.h"
#include "design/symbols/Symbols.h"

#include <QPainter>

namespace brimvale::photopaint {

void paintDiscardTick(QPainter& painter, const QRectF& box) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shapes::circle(box), palette::discard.resolve());
    shapes::strokeInside(painter, box, {shapes::Outline::Kind::circle}, palette::canvas.resolve(),
                         2);
    const qreal mark = Symbols::boxFor(9);
    Symbols::paint(painter,
                   QRectF(box.center().x() - mark / 2, box.center().y() - mark / 2, mark, mark),
                   QStringLiteral("checkmark"), Qt::white, QFont::ExtraBold);
    painter.restore();
}

QImage filled(const QImage& image, const QSize& size) {
    if (image.isNull() || size.isEmpty()) {
        return {};
    }
    const QImage scaled =
        image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2,
                       size.width(), size.height());
}

void paintThumbnail(QPainter& painter, const QRectF& rect, const std::optional<QImage>& image) {
    painter.fillRect(rect, palette::sunk.resolve());
    if (!image || image->isNull()) {
        return;
    }
    if (image->size() == rect.size().toSize()) {
        painter.drawImage(rect.topLeft(), *image);
        return;
    }
    painter.drawImage(rect, filled(*image, rect.size().toSize()));
}

} // namespace brimvale::photopaint
