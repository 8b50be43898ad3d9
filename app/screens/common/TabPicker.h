#pragma once

#include <QAbstractButton>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace brimvale {

// A segmented control: one segment per label, exactly one selected, drawn as a row of joined
// segments on a sunk track with the selected one raised.
class TabPicker : public QWidget {
    Q_OBJECT
public:
    explicit TabPicker(const QStringList& labels, QWidget* parent = nullptr);

    int current() const { return current_; }
    // Selects a segment without emitting picked().
    void setCurrent(int index);
    void setLabel(int index, const QString& label);
    QString label(int index) const;
    int count() const { return static_cast<int>(segments_.size()); }
    QAbstractButton* segment(int index) const { return segments_.at(index); }

signals:
    // The user picked a segment.
    void picked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Segment;

    std::vector<QAbstractButton*> segments_;
    int current_ = 0;
};

} // namespace brimvale
