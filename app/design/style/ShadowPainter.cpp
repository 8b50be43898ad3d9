#include "design/style/ShadowPainter.h"

#include <QCache>
#include <QCryptographicHash>
#include <QPainter>

#include <cmath>
#include <vector>

namespace brimvale {

namespace {

// One horizontal and one vertical box pass of half-width `r` over an 8-bit alpha image.
void boxPass(QImage& image, int r) {
    if (r <= 0) {
        return;
    }
    const int width = image.width();
    const int height = image.height();
    const int window = 2 * r + 1;
    std::vector<int> line(static_cast<std::size_t>(std::max(width, height)));
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        int sum = 0;
        for (int x = -r; x <= r; ++x) {
            sum += (x >= 0 && x < width) ? row[x] : 0;
        }
        for (int x = 0; x < width; ++x) {
            line[static_cast<std::size_t>(x)] = sum / window;
            const int out = x - r;
            const int in = x + r + 1;
            sum += (in < width ? row[in] : 0) - (out >= 0 ? row[out] : 0);
        }
        for (int x = 0; x < width; ++x) {
            row[x] = static_cast<uchar>(line[static_cast<std::size_t>(x)]);
        }
    }
    for (int x = 0; x < width; ++x) {
        int sum = 0;
        for (int y = -r; y <= r; ++y) {
            sum += (y >= 0 && y < height) ? image.scanLine(y)[x] : 0;
        }
        for (int y = 0; y < height; ++y) {
            line[static_cast<std::size_t>(y)] = sum / window;
            const int out = y - r;
            const int in = y + r + 1;
            sum +=
                (in < height ? image.scanLine(in)[x] : 0) - (out >= 0 ? image.scanLine(out)[x] : 0);
        }
        for (int y = 0; y < height; ++y) {
            image.scanLine(y)[x] = static_cast<uchar>(line[static_cast<std::size_t>(y)]);
        }
    }
}

QByteArray cacheKey(const QPainterPath& shape, const QColor& color, qreal radius, qreal dpr) {
    QCryptographicHash hash(QCryptographicHash::Md5);
    const QRectF bounds = shape.boundingRect();
    // The key holds the shape relative to its bounds, so a moved shape reuses its image.
    const QPointF origin = bounds.topLeft();
    auto add = [&hash](double value) {
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&value), sizeof value));
    };
    for (int i = 0; i < shape.elementCount(); ++i) {
        const QPainterPath::Element element = shape.elementAt(i);
        add(element.type);
        add(element.x - origin.x());
        add(element.y - origin.y());
    }
    add(std::fmod(origin.x(), 1.0));
    add(std::fmod(origin.y(), 1.0));
    add(radius);
    add(dpr);
    add(color.rgba());
    add(shape.fillRule());
    return hash.result();
}

QCache<QByteArray, ShadowPainter::Rendered>& cache() {
    static QCache<QByteArray, ShadowPainter::Rendered> images(16 * 1024 * 1024);
    return images;
}

} // namespace

qreal ShadowPainter::reach(qreal radius, QPointF offset) {
    // Beyond two sigma (the radius) a shadow is too faint to see.
    return std::ceil(radius) + std::max(std::abs(offset.x()), std::abs(offset.y()));
}

ShadowPainter::Rendered ShadowPainter::render(const QPainterPath& shape, const QColor& color,
                                              qreal radius, qreal devicePixelRatio) {
    const QRectF bounds = shape.boundingRect();
    const qreal margin = std::ceil(radius * 1.5) + 1;
    const QPointF topLeft(std::floor(bounds.left() - margin), std::floor(bounds.top() - margin));
    const QSize size(
        static_cast<int>(std::ceil((bounds.right() + margin - topLeft.x()) * devicePixelRatio)),
        static_cast<int>(std::ceil((bounds.bottom() + margin - topLeft.y()) * devicePixelRatio)));
    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(devicePixelRatio, devicePixelRatio);
        painter.translate(-topLeft);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPath(shape);
    }
    // Three box passes approximate a Gaussian; each box has the variance of a third of sigma².
    const qreal sigma = radius / 2 * devicePixelRatio;
    const int half = static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(mask, half);
    }
    QImage tinted(size, QImage::Format_ARGB32_Premultiplied);
    tinted.fill(Qt::transparent);
    {
        QPainter painter(&tinted);
        painter.drawImage(0, 0, mask);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(tinted.rect(), color);
    }
    tinted.setDevicePixelRatio(devicePixelRatio);
    return {tinted, topLeft};
}

void ShadowPainter::paint(QPainter& painter, const QPainterPath& shape, const QColor& color,
                          qreal radius, QPointF offset) {
    if (color.alpha() == 0 || shape.isEmpty()) {
        return;
    }
    const qreal dpr = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    const QByteArray key = cacheKey(shape, color, radius, dpr);
    const QPointF shift = shape.boundingRect().topLeft();
    Rendered* cached = cache().object(key);
    if (cached == nullptr) {
        // Cache the image of the shape moved to the origin (fraction of a pixel kept).
        const QPointF whole(std::floor(shift.x()), std::floor(shift.y()));
        auto rendered =
            std::make_unique<Rendered>(render(shape.translated(-whole), color, radius, dpr));
        const qsizetype cost = rendered->image.sizeInBytes();
        cached = rendered.get();
        if (!cache().insert(key, rendered.release(), cost)) {
            cached = nullptr;
        }
        if (cached == nullptr) {
            const Rendered once = render(shape, color, radius, dpr);
            painter.drawImage(once.topLeft + offset, once.image);
            return;
        }
    }
    const QPointF whole(std::floor(shift.x()), std::floor(shift.y()));
    painter.drawImage(cached->topLeft + whole + offset, cached->image);
}

} // namespace brimvale
