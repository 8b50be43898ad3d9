#pragma once

#include <QStringList>
#include <QWidget>

namespace brimvale {

class FlowChips;
class ModuleIcon;
class ScanButton;
class TextView;

// A module's start page: the module icon (92, with the page's own symbol) over the title and
// message, the selling points as chips, and the round start button. The button and the Return
// key (while the page is shown in its window) both emit run().
class ModuleIntro : public QWidget {
    Q_OBJECT
public:
    ModuleIntro(const QString& symbol, const QString& title, const QString& message,
                const QStringList& points, const QString& action, QWidget* parent = nullptr);

    ModuleIcon* icon() const { return icon_; }
    TextView* titleView() const { return title_; }
    TextView* messageView() const { return message_; }
    FlowChips* chips() const { return chips_; }
    ScanButton* button() const { return button_; }

signals:
    // The user asked to start: by the button or the Return key.
    void run();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList points_;
    ModuleIcon* icon_;
    TextView* title_;
    TextView* message_;
    FlowChips* chips_ = nullptr;
    ScanButton* button_;
};

} // namespace brimvale
