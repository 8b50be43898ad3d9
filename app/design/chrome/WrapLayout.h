#pragma once

#include <QLayout>
#include <QList>
#include <QSize>

#include <limits>
#include <optional>
#include <vector>

namespace brimvale {

// Places its items left to right at their ideal sizes and starts a new row when the next one
// would not fit; `spacing` is both the gap within a row and between rows. Rows are centred
// horizontally and items sit at the top of their row. An item wider than the width takes a row
// of its own (and overhangs both sides equally).
class WrapLayout : public QLayout {
    Q_OBJECT
public:
    struct Row {
        std::vector<int> indices;
        qreal width = 0;
        qreal height = 0;
    };

    explicit WrapLayout(qreal spacing, QWidget* parent = nullptr);
    ~WrapLayout() override;

    // Breaks items of the given ideal sizes into rows for an available width.
    static std::vector<Row> rows(qreal width, const std::vector<QSizeF>& sizes, qreal spacing);
    // The size the items need: the proposed width (or the widest row without one) by the rows'
    // heights with spacing between them.
    static QSizeF sizeThatFits(std::optional<qreal> width, const std::vector<QSizeF>& sizes,
                               qreal spacing);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    std::vector<QSizeF> idealSizes() const;

    QList<QLayoutItem*> items_;
    qreal spacing_;
};

} // namespace brimvale
