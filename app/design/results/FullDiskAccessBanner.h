#pragma once

#include <QWidget>

namespace brimvale {

class SecondaryButton;
class TextView;

// Asks for access to protected locations: a lock, the explanation (short when compact) and
// "Open Settings", on an amberSoft rounded rectangle. There is no such settings pane on this
// system, so the button shows the answer's explanation beside it (and emits it) instead of
// doing nothing.
class FullDiskAccessBanner : public QWidget {
    Q_OBJECT
public:
    explicit FullDiskAccessBanner(bool compact, QWidget* parent = nullptr);

    TextView* textView() const { return text_; }
    SecondaryButton* button() const { return button_; }
    // The lock's box inside the banner.
    QRectF lockRect() const;

signals:
    // The settings pane could not be opened; the text says why.
    void settingsAnswered(const QString& message);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void openSettings();

    QWidget* lock_;
    TextView* text_;
    SecondaryButton* button_;
};

} // namespace brimvale
