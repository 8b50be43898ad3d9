#pragma once

#include <QImage>
#include <QRectF>

#include <optional>

class QPainter;

namespace brimvale::photopaint {

// The side of the badge that marks a photo to be deleted.
inline constexpr qreal tickSide = 18;

// The red badge of a photo to be deleted: a white heavy check mark on a `discard` disc, ringed in
// `canvas`, filling `box` (tickSide squared).
void paintDiscardTick(QPainter& painter, const QRectF& box);

// A thumbnail filling `rect`: the `sunk` fill, and above it the image (when there is one)
// scaled to fill the rectangle and cut to it.
void paintThumbnail(QPainter& painter, const QRectF& rect, const std::optional<QImage>& image);

// The image scaled (smoothly) to cover `size`, cropped to it around its centre: what
// paintThumbnail draws, made once per shown size.
QImage filled(const QImage& image, const QSize& size);

} // namespace brimvale::photopaint
