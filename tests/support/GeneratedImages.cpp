/*
 * Draws repeatable test pictures with Qt: busy scenes full of sharp detail, smooth landscapes, a
 * text-like page and a bar chart, along with brightness, contrast and blur changes and JPEG
 * encoding. Every random choice comes from a seeded Mersenne Twister and is drawn in a fixed
 * order, so the same seed and size give the same sequence of shapes. The scenes are painted in
 * unit-square coordinates, then given pixel noise by writing scan lines directly once the painter
 * is gone.
 */
#include "support/GeneratedImages.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace ferrow::testsupport {
namespace {

// Uniform numbers from a fixed generator, the same on every platform.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    double uniform(double low, double high) {
        // engine_() yields 32 bits, so dividing by 2^32 gives a fraction in [0, 1) and the result
        // lies in [low, high).
        return low + (high - low) * (double(engine_()) / 4294967296.0);
    }
    // Both ends are included: integer(14, 24) takes a draw modulo 11 and adds 14.
    int integer(int low, int high) { return low + int(engine_() % std::uint32_t(high - low + 1)); }
    QColor colour() {
        // Saturation and value stay away from their extremes, so no colour comes out grey, black
        // or white.
        return QColor::fromHsvF(float(uniform(0, 1)), float(uniform(0.2, 0.9)),
                                float(uniform(0.25, 0.95)));
    }

private:
    std::mt19937 engine_;
};

int clampByte(double value) {
    // Rounds to the nearest integer and then clamps: 300.4 gives 255 and -2.6 gives 0.
    return std::clamp(int(std::lround(value)), 0, 255);
}

QImage mapChannels(const QImage& image, double (*map)(double, double), double parameter) {
    // Each colour channel goes through `map` with the same parameter; the result is opaque RGB32
    // whatever the input format.
    QImage out = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgb(clampByte(map(qRed(p), parameter)), clampByte(map(qGreen(p), parameter)),
                           clampByte(map(qBlue(p), parameter)));
        }
    }
    return out;
}

} // namespace

QImage generatedScene(std::uint32_t seed, int width, int height, double shiftX, double shiftY) {
    Dice dice(seed);
    QImage image(width, height, QImage::Format_RGB32);
    {
        // The painter lives only in this block, so its drawing is finished before the pixels are
        // edited directly below.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Scene coordinates: the unshifted frame is the unit square.
        painter.scale(width, height);
        // Scaling before translating puts the shift in frame units: shiftX 0.1 shows the scene
        // moved left by a tenth of the width.
        painter.translate(-shiftX, -shiftY);

        QLinearGradient sky(0, -0.2, 0, 1.2);
        sky.setColorAt(0, dice.colour());
        sky.setColorAt(dice.uniform(0.3, 0.7), dice.colour());
        sky.setColorAt(1, dice.colour());
        // The sky reaches half a frame past every edge, so shifts of up to 0.5 still find the
        // frame covered.
        painter.fillRect(QRectF(-0.5, -0.5, 2, 2), sky);

        // The number and order of draws do not depend on the shift, so a shifted frame shows the
        // same scene, only displaced.
        const int shapes = dice.integer(14, 24);
        for (int i = 0; i < shapes; ++i) {
            // Centres may lie up to a tenth outside the frame, so some shapes are cut by an edge.
            const double cx = dice.uniform(-0.1, 1.1);
            const double cy = dice.uniform(-0.1, 1.1);
            const double rx = dice.uniform(0.04, 0.3);
            const double ry = dice.uniform(0.04, 0.3);
            if (dice.integer(0, 1) == 0) {
                painter.setBrush(dice.colour());
            } else {
                QLinearGradient fill(cx - rx, cy - ry, cx + rx, cy + ry);
                fill.setColorAt(0, dice.colour());
                fill.setColorAt(1, dice.colour());
                painter.setBrush(fill);
            }
            painter.setPen(Qt::NoPen);
            // 0 draws an ellipse, 1 a rotated rectangle and 2 an irregular polygon.
            switch (dice.integer(0, 2)) {
            case 0:
                painter.drawEllipse(QPointF(cx, cy), rx, ry);
                break;
            case 1: {
                // save and restore keep this rotation from reaching later shapes.
                painter.save();
                painter.translate(cx, cy);
                painter.rotate(dice.uniform(0, 90));
                painter.drawRect(QRectF(-rx, -ry, 2 * rx, 2 * ry));
                painter.restore();
                break;
            }
            default: {
                QPolygonF polygon;
                const int corners = dice.integer(3, 7);
                for (int c = 0; c < corners; ++c) {
                    // Corners are spread evenly round the circle, each nudged forward by up to 0.6
                    // radians and pulled in to between half and all of the radius.
                    const double angle = 2 * M_PI * c / corners + dice.uniform(0, 0.6);
                    const double reach = dice.uniform(0.5, 1.0);
                    polygon << QPointF(cx + rx * reach * std::cos(angle),
                                       cy + ry * reach * std::sin(angle));
                }
                painter.drawPolygon(polygon);
                break;
            }
            }
        }

        // Fine strokes: the detail a sharp photo shows and a blurred one loses.
        const int strokes = dice.integer(120, 220);
        for (int i = 0; i < strokes; ++i) {
            QPen pen(dice.colour());
            // A cosmetic pen ignores the painter's scale, so the width is in pixels and is scaled
            // by width / 1600: 1 to 2.5 pixels at 1600 wide, 0.5 to 1.25 at 800.
            pen.setCosmetic(true);
            pen.setWidthF(dice.uniform(1.0, 2.5) * width / 1600.0);
            painter.setPen(pen);
            const double x = dice.uniform(-0.1, 1.1);
            const double y = dice.uniform(-0.1, 1.1);
            const double angle = dice.uniform(0, 2 * M_PI);
            const double length = dice.uniform(0.01, 0.08);
            painter.drawLine(QPointF(x, y),
                             QPointF(x + length * std::cos(angle), y + length * std::sin(angle)));
        }
    }
    // Sensor-like noise, different for every frame.
    std::mt19937 noise(seed * 7919U + std::uint32_t(shiftX * 1000) * 31U +
                       std::uint32_t(shiftY * 1000));
    // The noise is seeded from the seed and from both shifts in thousandths (shiftY 0.012 adds
    // 12), so differently shifted frames get different grain over the same scene.
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::uint32_t bits = noise();
            // Each channel takes its own three bits of one draw, 0 to 7 less 3, so it moves by -3
            // to +4.
            const auto jitter = [&](int shift) { return int((bits >> shift) & 7U) - 3; };
            const QRgb p = line[x];
            line[x] = qRgb(std::clamp(qRed(p) + jitter(0), 0, 255),
                           std::clamp(qGreen(p) + jitter(3), 0, 255),
                           std::clamp(qBlue(p) + jitter(6), 0, 255));
        }
    }
    return image;
}

QImage generatedSmoothScene(std::uint32_t seed, int width, int height) {
    Dice dice(seed);
    QImage image(width, height, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(width, height);
        painter.setPen(Qt::NoPen);

        // The sky's hue comes from a narrow range; the top stop is darker and more saturated, the
        // bottom one paler and brighter at a slightly lower hue.
        const double hue = dice.uniform(0.52, 0.66);
        QLinearGradient sky(0, 0, 0, 1);
        sky.setColorAt(0, QColor::fromHsvF(float(hue), float(dice.uniform(0.5, 0.8)),
                                           float(dice.uniform(0.45, 0.7))));
        sky.setColorAt(1, QColor::fromHsvF(float(hue - 0.05), float(dice.uniform(0.1, 0.3)),
                                           float(dice.uniform(0.85, 1.0))));
        painter.fillRect(QRectF(0, 0, 1, 1), sky);

        QRadialGradient sun(QPointF(dice.uniform(0.1, 0.9), dice.uniform(0.1, 0.4)),
                            dice.uniform(0.15, 0.35));
        sun.setColorAt(0, QColor(255, 246, 220, 230));
        sun.setColorAt(1, QColor(255, 246, 220, 0));
        painter.setBrush(sun);
        // The glow fades to full transparency at its radius, so drawing it over the whole frame
        // leaves the rest unchanged.
        painter.drawRect(QRectF(0, 0, 1, 1));

        const int clouds = dice.integer(3, 7);
        for (int i = 0; i < clouds; ++i) {
            const QPointF centre(dice.uniform(0, 1), dice.uniform(0.05, 0.5));
            const double radius = dice.uniform(0.08, 0.22);
            QRadialGradient cloud(centre, radius);
            cloud.setColorAt(0, QColor(255, 255, 255, dice.integer(120, 200)));
            cloud.setColorAt(1, QColor(255, 255, 255, 0));
            painter.setBrush(cloud);
            // The gradient reaches zero alpha at `radius`, so the parts of the wider ellipse
            // beyond it add nothing.
            painter.drawEllipse(centre, radius * dice.uniform(1.5, 3.0), radius);
        }

        const int hills = dice.integer(2, 3);
        for (int i = 0; i < hills; ++i) {
            // Each later hill starts 0.12 lower, is painted over the one before, and is darker.
            const double top = 0.55 + 0.12 * i + dice.uniform(0, 0.06);
            QPainterPath ridge(QPointF(0, 1));
            ridge.lineTo(0, top + dice.uniform(-0.05, 0.05));
            ridge.cubicTo(QPointF(0.3, top - dice.uniform(0, 0.15)),
                          QPointF(0.7, top + dice.uniform(-0.1, 0.1)),
                          QPointF(1, top + dice.uniform(-0.05, 0.05)));
            ridge.lineTo(1, 1);
            ridge.closeSubpath();
            QLinearGradient fill(0, top - 0.1, 0, 1);
            const double green = dice.uniform(0.22, 0.4);
            fill.setColorAt(0, QColor::fromHsvF(float(green), float(dice.uniform(0.3, 0.6)),
                                                float(0.75 - 0.15 * i)));
            fill.setColorAt(1, QColor::fromHsvF(float(green), float(dice.uniform(0.4, 0.7)),
                                                float(0.45 - 0.1 * i)));
            painter.setBrush(fill);
            painter.drawPath(ridge);
        }
    }
    // With no shifts, the noise depends on the seed alone.
    std::mt19937 noise(seed * 104729U);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::uint32_t bits = noise();
            // Two bits a channel give -1 to +2, a finer grain than the busy scene's.
            const auto jitter = [&](int shift) { return int((bits >> shift) & 3U) - 1; };
            const QRgb p = line[x];
            line[x] = qRgb(std::clamp(qRed(p) + jitter(0), 0, 255),
                           std::clamp(qGreen(p) + jitter(2), 0, 255),
                           std::clamp(qBlue(p) + jitter(4), 0, 255));
        }
    }
    return image;
}

QImage generatedDocument(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // With a fixed seed, the layout depends on the size alone.
    Dice dice(42);
    // For a page 400 pixels high, lines are 10 pixels tall and start every 16 pixels, from 32
    // until below 360.
    const double lineHeight = height / 40.0;
    for (double y = height * 0.08; y < height * 0.9; y += lineHeight * 1.6) {
        double x = width * 0.1;
        // Only a word's start is checked, so the last word of a line may run past 85% of the
        // width.
        while (x < width * 0.85) {
            const double word = dice.uniform(0.03, 0.12) * width;
            painter.fillRect(QRectF(x, y, word, lineHeight), QColor(20, 20, 30));
            x += word + lineHeight * 0.6;
        }
    }
    return image;
}

QImage generatedChart(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(245, 245, 245));
    QPainter painter(&image);
    const QColor colours[] = {QColor(52, 120, 246), QColor(255, 149, 0), QColor(52, 199, 89),
                              QColor(175, 82, 222)};
    const int bars = 8;
    for (int i = 0; i < bars; ++i) {
        // Heights follow (i * 5) % 9: bar 0 is 0.2 of the height, bar 1 0.6, bar 2 0.28 and bar 7
        // 0.84, all standing on the line at 0.92.
        const double barHeight = height * (0.2 + 0.08 * ((i * 5) % 9));
        painter.fillRect(
            QRectF(width * (0.08 + 0.11 * i), height * 0.92 - barHeight, width * 0.08, barHeight),
            colours[i % 4]);
    }
    // A baseline 2 pixels thick under the bars.
    painter.fillRect(QRectF(width * 0.06, height * 0.92, width * 0.9, 2), Qt::black);
    return image;
}

QImage brightened(const QImage& image, double factor) {
    // Scales every channel: factor 1.5 takes 200 to 300, which is clamped to 255.
    return mapChannels(
        image, [](double value, double f) { return value * f; }, factor);
}

QImage withContrast(const QImage& image, double factor) {
    // Stretches the channels around 128: factor 2 takes 100 to 72 and 150 to 172.
    return mapChannels(
        image, [](double value, double f) { return 128.0 + (value - 128.0) * f; }, factor);
}

QImage gaussianBlurred(const QImage& image, double sigma) {
    // The kernel reaches three sigmas each way: sigma 1.2 gives radius 4 and 9 weights, normalised
    // below to sum to 1. Sigma must be positive, since the weights divide by it.
    const int radius = int(std::ceil(3 * sigma));
    std::vector<double> kernel(static_cast<std::size_t>(2 * radius + 1));
    double total = 0;
    for (int i = -radius; i <= radius; ++i) {
        total += kernel[std::size_t(i + radius)] = std::exp(-(i * i) / (2 * sigma * sigma));
    }
    for (double& weight : kernel) {
        weight /= total;
    }
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    const int width = source.width();
    const int height = source.height();
    // Separable: along rows into a float buffer, then along columns; edges repeat.
    std::vector<double> across(static_cast<std::size_t>(width) * height * 3);
    // Row sums stay in doubles, so only the column pass rounds to bytes.
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            double r = 0, g = 0, b = 0;
            for (int i = -radius; i <= radius; ++i) {
                // Clamping the index repeats the edge pixel for every tap beyond the border.
                const QRgb p = line[std::clamp(x + i, 0, width - 1)];
                const double w = kernel[std::size_t(i + radius)];
                r += w * qRed(p);
                g += w * qGreen(p);
                b += w * qBlue(p);
            }
            double* out = &across[(std::size_t(y) * width + x) * 3];
            out[0] = r;
            out[1] = g;
            out[2] = b;
        }
    }
    QImage result(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            double sums[3] = {0, 0, 0};
            for (int i = -radius; i <= radius; ++i) {
                const double* in =
                    &across[(std::size_t(std::clamp(y + i, 0, height - 1)) * width + x) * 3];
                const double w = kernel[std::size_t(i + radius)];
                for (int c = 0; c < 3; ++c) {
                    sums[c] += w * in[c];
                }
            }
            line[x] = qRgb(clampByte(sums[0]), clampByte(sums[1]), clampByte(sums[2]));
        }
    }
    return result;
}

QByteArray jpegBytes(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed save leaves the array empty; quality follows Qt's scale of 0 to 100.
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

} // namespace ferrow::testsupport
