#pragma once

#include <QFont>
#include <QWidget>

#include <cstdint>

namespace brimvale {

// A byte count as text ("0 bytes" for anything below 1) with digits of equal width, in a weight
// of its own; size and colour come from the surroundings (font and inherited text colour).
class SizeText : public QWidget {
    Q_OBJECT
public:
    SizeText(std::int64_t bytes, QFont::Weight weight, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setBytes(std::int64_t bytes);
    // The font drawn with: the surrounding size in the equal-digit family and this weight.
    QFont textFont() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString text_;
    QFont::Weight weight_;
};

} // namespace brimvale
