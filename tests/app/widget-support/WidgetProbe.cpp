/*
 * Pixel-level probes for widget tests: lay a widget out off screen, paint it to an ARGB32 image
 * and compare colours channel by channel.
 */
#include "WidgetProbe.h"

#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace brimvale::testsupport {

void prepare(QWidget& widget, QSize size) {
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.ensurePolished();
    // An empty size, the default, takes the size hint with each side at least 1: a hint of 0x20
    // gives 1x20.
    widget.resize(size.isEmpty() ? widget.sizeHint().expandedTo(QSize(1, 1)) : size);
    widget.show();
    if (widget.layout() != nullptr) {
        widget.layout()->activate();
    }
    QApplication::processEvents();
}

void fillBackground(QWidget& widget, const QColor& color) {
    widget.setAutoFillBackground(true);
    QPalette solid = widget.palette();
    solid.setColor(QPalette::Window, color);
    widget.setPalette(solid);
}

QImage grab(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

QColor pixelAt(const QImage& image, QPointF point) {
    // The point is floored, so (2.7, -0.2) gives pixel (2, -1), which lies outside and yields an
    // invalid colour.
    const QPoint pixel(static_cast<int>(std::floor(point.x())),
                       static_cast<int>(std::floor(point.y())));
    if (!image.rect().contains(pixel)) {
        return {};
    }
    return image.pixelColor(pixel);
}

int colorDistance(const QColor& a, const QColor& b) {
    // Alpha is ignored: (10, 20, 30) against (13, 15, 30) gives 5.
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

QColor over(const QColor& top, const QColor& bottom) {
    const double alpha = top.alphaF();
    auto mix = [alpha](int t, int b) {
        // Red 200 at alpha 0.5 over red 0 gives 100; the result is opaque.
        return static_cast<int>(std::lround(t * alpha + b * (1 - alpha)));
    };
    return QColor(mix(top.red(), bottom.red()), mix(top.green(), bottom.green()),
                  mix(top.blue(), bottom.blue()));
}

QString grabToPng(QWidget& widget, const QString& name) {
    const QDir folder(QStringLiteral(BRIMVALE_WIDGET_GRAB_DIR));
    QDir().mkpath(folder.absolutePath());
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    grab(widget).save(path);
    return path;
}

} // namespace brimvale::testsupport

bool colorsClose(const QColor& actual, const QColor& expected, int tolerance) {
    // An invalid colour, as pixelAt gives outside the image, never counts as close.
    return actual.isValid() && brimvale::testsupport::colorDistance(actual, expected) <= tolerance;
}
