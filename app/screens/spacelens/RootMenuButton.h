#pragma once

#include <QAbstractButton>

namespace brimvale {

// The label of the menu of folders to map: the drive symbol and the root's name on a translucent
// capsule, sized to fit. A click opens its menu below it.
class RootMenuButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit RootMenuButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace brimvale
