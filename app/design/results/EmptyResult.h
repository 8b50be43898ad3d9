#pragma once

#include <QWidget>

namespace brimvale {

class TextView;

// Shown where a result would be, over the title (16 semibold) and the message (12.5, ink2,
// centred). When a scan found nothing: a seal with a white check mark (the seal in the theme's
// gradient, glowing). When it failed: an amber warning triangle with a white exclamation mark,
// so that a failure never looks like a clean result.
class EmptyResult : public QWidget {
    Q_OBJECT
public:
    enum class Kind { nothingFound, failure };

    EmptyResult(const QString& title, const QString& message, QWidget* parent = nullptr);
    EmptyResult(Kind kind, const QString& title, const QString& message, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    TextView* titleView() const { return title_; }
    TextView* messageView() const { return message_; }
    // The symbol's box inside the widget.
    QRectF sealRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
    QWidget* seal_;
    TextView* title_;
    TextView* message_;
};

} // namespace brimvale
