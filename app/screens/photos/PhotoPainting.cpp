/*
 * Holds the drawing helpers shared by the photo views. paintDiscardTick keeps one rendered tick
 * image and redraws it only when the colours or the device scale change. filled scales an image to
 * cover a size and crops it to the centre. paintThumbnail lays a fill under a missing, translucent
 * or dimmed thumbnail, copies one that already has the cell's size as it is, and fills and crops
 * any other.
 */
#include "screens/photos/PhotoPainting.h"

#include "design/style/Palette.h"
#include "design/style/Shapes.h"
#include "design/symbols/Symbols.h"

#include <QPainter>
#include <QtMath>

namespace brimvale::photopaint {

namespace {

// The badge drawn once into an image of `side` device pixels.
QImage renderedTick(qreal side, const QColor& disc, const QColor& ring) {
    QImage image(qCeil(side), qCeil(side), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scales the drawing so that shapes given in tickSide units fill the image's device pixels.
    painter.scale(side / tickSide, side / tickSide);
    const QRectF box(0, 0, tickSide, tickSide);
    painter.fillPath(shapes::circle(box), disc);
    shapes::strokeInside(painter, box, {shapes::Outline::Kind::circle}, ring, 2);
    const qreal mark = Symbols::boxFor(9);
    Symbols::paint(painter,
                   QRectF(box.center().x() - mark / 2, box.center().y() - mark / 2, mark, mark),
                   QStringLiteral("checkmark"), Qt::white, QFont::ExtraBold);
    return image;
}

} // namespace

void paintDiscardTick(QPainter& painter, const QRectF& box) {
    // Drawn for every marked photo in view at every frame: the badge is made once per look and
    // scale and then only copied.
    struct Made {
        QRgb disc = 0;
        QRgb ring = 0;
        qreal scale = 0;
        QImage image;
    };
    static Made made;
    const QColor disc = palette::discard.resolve();
    const QColor ring = palette::canvas.resolve();
    // The device pixel ratio times the painter's horizontal scale, so a scaled painter gets an
    // image sharp at that scale.
    const qreal scale = painter.device()->devicePixelRatioF() * painter.transform().m11();
    if (made.image.isNull() || made.disc != disc.rgba() || made.ring != ring.rgba() ||
        made.scale != scale) {
        // Colours are compared as rgba values, so a palette change, as well as a scale change,
        // renders the tick again.
        made = Made{disc.rgba(), ring.rgba(), scale, renderedTick(tickSide * scale, disc, ring)};
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The image is in device pixels and drawn into the logical box, so at the scale it was made
    // for it maps pixel for pixel.
    painter.drawImage(box, made.image);
    painter.restore();
}

QImage filled(const QImage& image, const QSize& size) {
    if (image.isNull() || size.isEmpty()) {
        return {};
    }
    const QImage scaled =
        image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // Scaled to cover, then cut to the centre. A 400 × 300 image for 120 × 120 becomes 160 × 120,
    // and the copy starts 20 in from the left.
    return scaled.copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2,
                       size.width(), size.height());
}

void paintThumbnail(QPainter& painter, const QRectF& rect, const std::optional<QImage>& image) {
    const bool covered = image && !image->isNull();
    // An opaque thumbnail covers the fill; a dimmed one shows it through.
    if (!covered || painter.opacity() < 1 || image->hasAlphaChannel()) {
        painter.fillRect(rect, palette::sunk.resolve());
    }
    if (!covered) {
        return;
    }
    // A thumbnail already the cell's size is copied without resampling.
    if (image->size() == rect.size().toSize()) {
        painter.drawImage(rect.topLeft(), *image);
        return;
    }
    painter.drawImage(rect, filled(*image, rect.size().toSize()));
}

} // namespace brimvale::photopaint
