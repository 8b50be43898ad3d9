#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace brimvale {

// Asks the user for folders over `parent` and calls `chosen` with them only when the user
// confirms; returns at once. The pane holds one so tests can answer without a dialog.
using FolderChooser =
    std::function<void(QWidget* parent, std::function<void(std::vector<std::string>)> chosen)>;

// The application's chooser: a window-modal folder dialog where several folders can be picked,
// confirmed with "Choose".
FolderChooser dialogFolderChooser();

} // namespace brimvale
