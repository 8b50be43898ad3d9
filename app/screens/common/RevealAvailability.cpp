/*
 * Disables the reveal action while the desktop services give a reason it cannot work, and shows
 * that reason as its tool tip.
 */
#include "common/RevealAvailability.h"

#include "platform/desktop/DesktopServices.h"

#include <QAction>
#include <QMenu>

namespace brimvale {

void showRevealAvailability(QMenu& menu, QAction& reveal) {
    const auto reason = ferrow::platform::desktopServices().fileManager;
    reveal.setEnabled(!reason);
    if (reason) {
        reveal.setToolTip(QString::fromStdString(*reason));
        // A menu hides its actions' tool tips unless told to show them.
        menu.setToolTipsVisible(true);
    }
}

} // namespace brimvale
