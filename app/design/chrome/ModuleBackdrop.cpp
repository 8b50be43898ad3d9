/*
 * Paints a module's tinted backdrop into a cached pixmap and cross-fades between themes. setTheme
 * keeps the old theme in previous_ and an animation drives fade_ from 0 to 1. While previous_ is
 * set, paintPicture draws the old layers at 1 − fade and the new layers at fade. paintEvent
 * repaints the picture only when the size, pixel ratio, appearance, themes or fade differ from the
 * key it was last painted for; otherwise a repaint only copies the picture.
 */
#include "design/chrome/ModuleBackdrop.h"

#include "design/style/Appearance.h"
#include "design/style/Motion.h"
#include "design/style/Palette.h"

#include <QPainter>
#include <QRadialGradient>
#include <QVariantAnimation>

namespace brimvale {

namespace {

struct Strengths {
    qreal a;
    qreal b;
    qreal c;
};

Strengths strengths() {
    // a is the wash's starting alpha, b its midpoint alpha and c the glow's centre alpha. Dark
    // appearance uses roughly double the light values.
    return Appearance::isDark() ? Strengths{0.42, 0.16, 0.32} : Strengths{0.2, 0.07, 0.14};
}

} // namespace

ModuleBackdrop::ModuleBackdrop(const ModuleTheme& theme, QWidget* parent)
    : QWidget(parent), theme_(theme) {
    // The picture fills the whole widget with the canvas colour, so Qt can skip erasing the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool ModuleBackdrop::isFading() const {
    return previous_.has_value();
}

void ModuleBackdrop::setTheme(const ModuleTheme& theme) {
    // An equal theme neither restarts nor cuts short a fade that is under way.
    if (theme == theme_) {
        return;
    }
    if (!Motion::enabled()) {
        theme_ = theme;
        previous_.reset();
        update();
        return;
    }
    // If a fade is already running, the theme that was fading in becomes the old layer at full
    // strength and fades out from there. The earlier old theme drops out at once.
    previous_ = theme_;
    theme_ = theme;
    fade_ = 0;
    if (animation_ == nullptr) {
        // The animation is created on first use and then reused, so its connections are made only
        // once.
        animation_ = new QVariantAnimation(this);
        animation_->setDuration(400);
        animation_->setEasingCurve(QEasingCurve::InOutQuad);
        animation_->setStartValue(0.0);
        animation_->setEndValue(1.0);
        connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            fade_ = v.toReal();
            update();
        });
        // At the end previous_ is cleared, so isFading turns false and paints go back to the
        // single-layer path.
        connect(animation_, &QVariantAnimation::finished, this, [this] {
            previous_.reset();
            fade_ = 1;
            update();
        });
    }
    // Stopping before starting restarts the value from 0 when a fade is already running.
    animation_->stop();
    animation_->start();
}

void ModuleBackdrop::paintLayers(QPainter& painter, const QRectF& rect, const ModuleTheme& theme,
                                 qreal opacity) {
    const Strengths s = strengths();
    painter.save();
    painter.setOpacity(opacity);
    // ObjectMode maps (0,0) to (1,1) onto the filled rect's corners, so the wash runs from
    // top-left to bottom-right at any size.
    QLinearGradient wash(0, 0, 1, 1);
    wash.setCoordinateMode(QGradient::ObjectMode);
    wash.setColorAt(0, theme.start.withOpacity(s.a));
    wash.setColorAt(0.5, theme.end.withOpacity(s.b));
    wash.setColorAt(1, theme.end.withOpacity(0));
    painter.fillRect(rect, wash);
    // The glow's radius is a fixed 620 in full-size units and does not scale with the window.
    QRadialGradient glow(rect.topRight(), 620);
    glow.setColorAt(0, theme.end.withOpacity(s.c));
    glow.setColorAt(1, theme.end.withOpacity(0));
    painter.fillRect(rect, glow);
    painter.restore();
}

void ModuleBackdrop::paintPicture() {
    // The layers are smooth, so they are drawn at a quarter of the size and scaled up: gradient
    // fills over a whole window are the costliest thing the interface paints.
    constexpr int reduction = 4;
    // The division rounds up: a widget 1001 wide gives an image 251 wide, which covers 1004 once
    // scaled back.
    const QSize small((width() + reduction - 1) / reduction,
                      (height() + reduction - 1) / reduction);
    // expandedTo keeps the image at least 1×1 when the widget has no area yet.
    QImage layers(small.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter reduced(&layers);
        const QRectF area(0, 0, layers.width(), layers.height());
        reduced.fillRect(area, palette::canvas.resolve());
        // Scaling the painter lets paintLayers work in full-size coordinates while writing
        // quarter-size pixels.
        reduced.scale(1.0 / reduction, 1.0 / reduction);
        const QRectF full(0, 0, layers.width() * reduction, layers.height() * reduction);
        if (previous_) {
            // At fade 0.25 the old theme is drawn at 0.75 and the new one at 0.25 over it.
            paintLayers(reduced, full, *previous_, 1.0 - fade_);
            paintLayers(reduced, full, theme_, fade_);
        } else {
            paintLayers(reduced, full, theme_);
        }
    }
    const qreal ratio = devicePixelRatioF();
    // The pixmap is made in device pixels and tagged with the ratio, so it draws at the widget's
    // logical size.
    picture_ = QPixmap((QSizeF(size()) * ratio).toSize().expandedTo(QSize(1, 1)));
    picture_.setDevicePixelRatio(ratio);
    QPainter painter(&picture_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The image is drawn back at four times its size; the smooth transform blends the enlarged
    // pixels.
    painter.drawImage(QRectF(0, 0, layers.width() * reduction, layers.height() * reduction),
                      layers);
}

void ModuleBackdrop::paintEvent(QPaintEvent*) {
    // The appearance is part of the key because strengths() gives different alphas in dark.
    const PictureKey key{size(), devicePixelRatioF(), Appearance::isDark(),
                         theme_, previous_,           fade_};
    // pictureKey_ starts empty, so the first paint always builds the picture.
    if (key != pictureKey_) {
        paintPicture();
        pictureKey_ = key;
    }
    QPainter painter(this);
    painter.drawPixmap(QPointF(0, 0), picture_);
}

} // namespace brimvale
