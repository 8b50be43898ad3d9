#pragma once

#include <QWidget>

namespace brimvale {

class TextView;

// Says that folders could not be read and what that leaves out: a lock and the text, wrapped, on
// an amberSoft rounded rectangle. Nothing to press: only the folders' owners can open them.
class UnreadableBanner : public QWidget {
    Q_OBJECT
public:
    explicit UnreadableBanner(QWidget* parent = nullptr);

    void setText(const QString& text);
    TextView* textView() const { return text_; }
    // The lock's box inside the banner.
    QRectF lockRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* lock_;
    TextView* text_;
};

} // namespace brimvale
