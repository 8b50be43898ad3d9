#pragma once

class QAction;
class QMenu;

namespace brimvale {

// Shows a menu's "Show in Folder" action unavailable, its tool tip saying why, while nothing on
// this computer can show a file in its folder (as the desktop's services tell, asked off the GUI
// thread when the application state was made).
void showRevealAvailability(QMenu& menu, QAction& reveal);

} // namespace brimvale
