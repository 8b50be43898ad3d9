#pragma once

#include <QWidget>

namespace brimvale {

class TextView;

// Shown when a scan found nothing: a seal with a white check mark (the seal in the theme's
// gradient, glowing), the title (16 semibold) and the message (12.5, ink2, centred).
class EmptyResult : public QWidget {
    Q_OBJECT
public:
    EmptyResult(const QString& title, const QString& message, QWidget* parent = nullptr);

    TextView* titleView() const { return title_; }
    TextView* messageView() const { return message_; }
    // The seal's box inside the widget.
    QRectF sealRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* seal_;
    TextView* title_;
    TextView* message_;
};

} // namespace brimvale
