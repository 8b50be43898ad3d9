#include "design/style/ShadowPainter.h"

#include <QCache>
#include <QCryptographicHash>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace brimvale {

namespace {

// Divides a sum of `window` bytes by `window` with a multiplication, which loops over whole
// rows can do many at a time: exact for windows narrower than 256 pixels, one short at most
// beyond.
class WindowAverage {
public:
    explicit WindowAverage(int window) : reciprocal_(((1U << 24) + window - 1) / window) {}
    uchar operator()(std::uint32_t sum) const {
        return static_cast<uchar>((sum * reciprocal_) >> 24);
    }

private:
    std::uint32_t reciprocal_;
};

// A running box average of half-width `r` along each row of `bits`, in place; `line` holds a
// row's results until the row has been read.
void boxRows(uchar* bits, int width, int height, qsizetype stride, int r) {
    const WindowAverage average(2 * r + 1);
    std::vector<uchar> line(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        uchar* row = bits + y * stride;
        int sum = 0;
        for (int x = 0; x <= std::min(r, width - 1); ++x) {
            sum += row[x];
        }
        for (int x = 0; x < width; ++x) {
            line[static_cast<std::size_t>(x)] = average(static_cast<std::uint32_t>(sum));
            const int out = x - r;
            const int in = x + r + 1;
            sum += (in < width ? row[in] : 0) - (out >= 0 ? row[out] : 0);
        }
        std::copy(line.begin(), line.end(), row);
    }
}

// The same average down each column, swept a row at a time so that every step reads and writes
// whole rows: one running sum per column, and the last r + 1 rows as they were before the sweep
// wrote over them, for the sums to drop when they leave the window.
void boxColumns(uchar* bits, int width, int height, qsizetype stride, int r) {
    const WindowAverage average(2 * r + 1);
    const auto span = static_cast<std::size_t>(width);
    std::vector<uchar> kept(span * static_cast<std::size_t>(r + 1));
    auto keptRow = [&](int y) {
        return kept.data() + static_cast<std::size_t>(y % (r + 1)) * span;
    };
    std::vector<std::uint32_t> sums(span, 0);
    for (int y = 0; y <= std::min(r, height - 1); ++y) {
        const uchar* row = bits + y * stride;
        for (int x = 0; x < width; ++x) {
            sums[static_cast<std::size_t>(x)] += row[x];
        }
    }
    for (int y = 0; y < height; ++y) {
        uchar* target = bits + y * stride;
        std::copy(target, target + width, keptRow(y));
        for (int x = 0; x < width; ++x) {
            target[x] = average(sums[static_cast<std::size_t>(x)]);
        }
        const int in = y + r + 1;
        if (in < height) {
            const uchar* row = bits + in * stride;
            for (int x = 0; x < width; ++x) {
                sums[static_cast<std::size_t>(x)] += row[x];
            }
        }
        const int out = y - r;
        if (out >= 0) {
            const uchar* row = keptRow(out);
            for (int x = 0; x < width; ++x) {
                sums[static_cast<std::size_t>(x)] -= row[x];
            }
        }
    }
}

// One horizontal and one vertical box pass of half-width `r` over an 8-bit alpha image.
void boxPass(QImage& image, int r) {
    if (r <= 0 || image.isNull()) {
        return;
    }
    uchar* bits = image.bits();
    boxRows(bits, image.width(), image.height(), image.bytesPerLine(), r);
    boxColumns(bits, image.width(), image.height(), image.bytesPerLine(), r);
}

// An 8-bit alpha image twice the size of `half` (cropped to `size`), each pixel the bilinear
// blend of the four nearest of `half`: its nearest neighbour weighs 9/16, the two beside it 3/16
// each and the one across 1/16.
QImage doubled(const QImage& half, QSize size) {
    QImage full(size, QImage::Format_Alpha8);
    const int halfWidth = half.width();
    const int halfHeight = half.height();
    auto neighbours = [](int index, int count) {
        const int near = std::min(index / 2, count - 1);
        const int far = index % 2 == 0 ? index / 2 - 1 : index / 2 + 1;
        return std::pair(near, std::clamp(far, 0, count - 1));
    };
    for (int y = 0; y < size.height(); ++y) {
        const auto [nearRow, farRow] = neighbours(y, halfHeight);
        const uchar* near = half.constScanLine(nearRow);
        const uchar* far = half.constScanLine(farRow);
        uchar* out = full.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            const auto [nearColumn, farColumn] = neighbours(x, halfWidth);
            const int sum =
                9 * near[nearColumn] + 3 * near[farColumn] + 3 * far[nearColumn] + far[farColumn];
            out[x] = static_cast<uchar>((sum + 8) / 16);
        }
    }
    return full;
}

// The colour, premultiplied, at each coverage of the mask.
QImage tintedBy(const QImage& mask, const QColor& color) {
    QImage tinted(mask.size(), QImage::Format_ARGB32_Premultiplied);
    const QRgb premultiplied = qPremultiply(color.rgba());
    std::array<QRgb, 256> shades{};
    for (int coverage = 0; coverage < 256; ++coverage) {
        auto scaled = [coverage](int channel) { return (channel * coverage + 127) / 255; };
        shades[static_cast<std::size_t>(coverage)] =
            qRgba(scaled(qRed(premultiplied)), scaled(qGreen(premultiplied)),
                  scaled(qBlue(premultiplied)), scaled(qAlpha(premultiplied)));
    }
    const int width = mask.width();
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* from = mask.constScanLine(y);
        auto* to = reinterpret_cast<QRgb*>(tinted.scanLine(y));
        for (int x = 0; x < width; ++x) {
            to[x] = shades[from[x]];
        }
    }
    return tinted;
}

// From this sigma (in device pixels) on, blurs are computed at half the resolution.
constexpr qreal halvedFromSigma = 6;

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
    // A wide blur has no detail that half the resolution loses: its mask is drawn and blurred at
    // half size, a quarter of the work, and doubled.
    const qreal sigma = radius / 2 * devicePixelRatio;
    const int reduction = sigma >= halvedFromSigma ? 2 : 1;
    QImage mask(QSize((size.width() + reduction - 1) / reduction,
                      (size.height() + reduction - 1) / reduction),
                QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(devicePixelRatio / reduction, devicePixelRatio / reduction);
        painter.translate(-topLeft);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPath(shape);
    }
    // Three box passes approximate a Gaussian; each box has the variance of a third of sigma².
    const qreal reducedSigma = sigma / reduction;
    const int half =
        static_cast<int>(std::lround((std::sqrt(4 * reducedSigma * reducedSigma + 1) - 1) / 2));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(mask, half);
    }
    if (reduction > 1) {
        mask = doubled(mask, size);
    }
    QImage tinted = tintedBy(mask, color);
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
