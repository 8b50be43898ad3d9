#pragma once

#include <QPointF>
#include <QWidget>

#include <vector>

namespace brimvale {

// The CPU history line: the values from the oldest (left edge) to the newest (right edge),
// scaled so the largest touches the top (at least 5 % full scale) and 0 lies on the bottom,
// stroked in amber. Fewer than two values draw nothing.
class Sparkline : public QWidget {
    Q_OBJECT
public:
    static constexpr int lineHeight = 18;

    explicit Sparkline(QWidget* parent = nullptr);

    void setValues(std::vector<double> values);
    const std::vector<double>& values() const { return values_; }

    // The line's corners in a box of `size`, in order; none for fewer than two values.
    static std::vector<QPointF> points(const std::vector<double>& values, const QSizeF& size);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<double> values_;
};

} // namespace brimvale
