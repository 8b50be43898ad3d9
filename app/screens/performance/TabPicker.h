#pragma once

#include <QButtonGroup>
#include <QWidget>

namespace brimvale {

class TabPickerButton;

// A segmented picker: one exclusive segment per label, the chosen one raised on a sunken track.
class TabPicker : public QWidget {
    Q_OBJECT
public:
    explicit TabPicker(const QStringList& labels, QWidget* parent = nullptr);
    int current() const { return group_.checkedId(); }
    // Chooses a segment without announcing it.
    void setCurrent(int index);
    QAbstractButton* segment(int index) const { return group_.button(index); }
    int count() const { return static_cast<int>(group_.buttons().size()); }

signals:
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QButtonGroup group_;
};

} // namespace brimvale
