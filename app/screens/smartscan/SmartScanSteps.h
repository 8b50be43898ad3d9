#pragma once

#include "models/Module.h"

#include <QWidget>

#include <map>
#include <vector>

namespace brimvale {

// The steps of the Smart Scan run in module order, each a mark and the module's title: a green
// tick once the step has finished, a dotted circle before.
class SmartScanSteps : public QWidget {
    Q_OBJECT
public:
    explicit SmartScanSteps(QWidget* parent = nullptr);

    void setSteps(const std::map<Module, bool>& steps);
    // The rows shown, in order, with whether each has finished.
    const std::vector<std::pair<Module, bool>>& rows() const { return rows_; }
    // The mark's box of row `index`.
    QRectF markRect(int index) const;
    QSize sizeHint() const override;

    static constexpr int rowSpacing = 8;
    static constexpr int markSpacing = 10;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int rowHeight() const;
    qreal markSide() const;

    std::vector<std::pair<Module, bool>> rows_;
};

} // namespace brimvale
