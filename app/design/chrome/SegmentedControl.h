#pragma once

#include <QAbstractButton>
#include <QStringList>
#include <QWidget>

#include <vector>

class QButtonGroup;

namespace brimvale {

// A segmented control: one segment per label, exactly one selected. However a segment is pressed
// (mouse, Space, the bus's press), the control alone decides which segment is lit.
class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    enum class Look {
        // Joined segments filling the width of a sunk track, the selected one raised; the arrow
        // keys move the focus along the row.
        tabs,
        // Spaced capsules on a faint capsule track, the selected one raised on a light capsule;
        // the arrow keys pick the next segment as they move to it, as in a row of radio buttons.
        capsules,
    };

    explicit SegmentedControl(const QStringList& labels, QWidget* parent = nullptr);
    SegmentedControl(const QStringList& labels, Look look, QWidget* parent = nullptr);

    Look look() const { return look_; }
    int current() const { return current_; }
    // Selects a segment without emitting picked().
    void setCurrent(int index);
    void setLabel(int index, const QString& label);
    QString label(int index) const;
    int count() const { return static_cast<int>(segments_.size()); }
    QAbstractButton* segment(int index) const {
        return segments_.at(static_cast<std::size_t>(index));
    }

signals:
    // The user picked a segment.
    void picked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Segment;

    Look look_;
    std::vector<QAbstractButton*> segments_;
    int current_ = 0;
};

} // namespace brimvale
