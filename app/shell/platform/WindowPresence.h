#pragma once

#include <QObject>

class QWidget;

namespace brimvale {

// Whether the application shows as a regular desktop application or lives in the tray alone.
// This desktop has no dock to leave, so the presence is a state the shell keeps and reports; what
// it does is bring a window to the front.
class WindowPresence : public QObject {
    Q_OBJECT
public:
    enum class Presence { windowed, trayOnly };

    static WindowPresence& instance();

    Presence presence() const { return presence_; }
    void setPresence(Presence presence);

    // Brings the window to the front and gives it the keyboard.
    static void activate(QWidget* window);

signals:
    void presenceChanged(WindowPresence::Presence presence);

private:
    WindowPresence() = default;
    Presence presence_ = Presence::windowed;
};

} // namespace brimvale
