#pragma once

#include "core/ScanProgress.h"

#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace brimvale {

class TextView;

// What a module shows while its scan runs: a 150-point ring in the theme's colours around the
// module icon, the percentage when the progress has a fraction, the title and the scan's latest
// message ("Starting…" before the first report). Without a fraction the arc (0.28 of the
// circle) spins clockwise once every 1.1 seconds while motion is on; with one it grows clockwise
// from 12 o'clock (at least 0.02 of the circle), each change eased over 0.3 seconds.
class ScanningView : public QWidget {
    Q_OBJECT
public:
    explicit ScanningView(const QString& title, QWidget* parent = nullptr);

    void setProgress(std::optional<ferrow::ScanProgress> progress);
    std::optional<ferrow::ScanProgress> progress() const { return progress_; }

    // The arc's target length as a part of the circle.
    static qreal arcLength(const std::optional<ferrow::ScanProgress>& progress);
    // The percentage text, or empty while the progress has no fraction.
    static QString percentText(const std::optional<ferrow::ScanProgress>& progress);

    // The arc drawn now, the angle it starts at (degrees clockwise from 12 o'clock) and the
    // ring's square inside the widget.
    qreal shownArc() const { return shownArc_; }
    qreal arcStartDegrees() const;
    QRectF ringRect() const;
    TextView* titleView() const { return title_; }
    TextView* messageView() const { return message_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class RingArea;

    bool determinate() const;

    std::optional<ferrow::ScanProgress> progress_;
    qreal shownArc_;
    qreal spin_ = 0; // turns of the indeterminate arc, 0 to 1
    QWidget* ring_;
    TextView* title_;
    TextView* message_;
    QVariantAnimation* arcAnimation_ = nullptr;
    QVariantAnimation* spinAnimation_ = nullptr;
};

} // namespace brimvale
