#pragma once

#include <QStringList>
#include <QWidget>

#include <vector>

class QAbstractButton;
class QButtonGroup;

namespace brimvale {

// A row of exclusive segments on a faint capsule track; the chosen one is raised on a light
// capsule. Choosing a segment by a click emits `chosen`; setCurrent does not.
class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedControl(const QStringList& labels, QWidget* parent = nullptr);

    int current() const;
    void setCurrent(int index);
    void setLabel(int index, const QString& label);
    QAbstractButton* segment(int index) const {
        return segments_.at(static_cast<std::size_t>(index));
    }
    int count() const { return static_cast<int>(segments_.size()); }

signals:
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QButtonGroup* group_;
    std::vector<QAbstractButton*> segments_;
};

} // namespace brimvale
