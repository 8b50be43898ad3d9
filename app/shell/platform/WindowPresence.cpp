#include "shell/platform/WindowPresence.h"

#include <QWidget>

namespace brimvale {

WindowPresence& WindowPresence::instance() {
    static WindowPresence presence;
    return presence;
}

void WindowPresence::setPresence(Presence presence) {
    if (presence_ == presence) {
        return;
    }
    presence_ = presence;
    emit presenceChanged(presence);
}

void WindowPresence::activate(QWidget* window) {
    if (window == nullptr) {
        return;
    }
    if (window->isMinimized()) {
        window->showNormal();
    }
    window->raise();
    window->activateWindow();
}

} // namespace brimvale
