#pragma once

#include <string>

namespace ferrow::platform {

enum class RevealOutcome {
    shownInFileManager, // the file manager shows the folder with the item selected
    openedFolder,       // no file manager answered: the item's folder was opened instead
    failed,             // neither could be done
};

// Shows the item selected in a file manager window (D-Bus org.freedesktop.FileManager1.ShowItems
// on the session bus); when no file manager answers, opens the item's folder with the
// environment's "xdg-open" command, which fails when that command ends in failure (nothing on
// this desktop opens folders). Blocking, for up to a few seconds: call it off the GUI thread.
RevealOutcome revealInFileManager(const std::string& path);
// The same on the bus at `busAddress` ("" for the session bus).
RevealOutcome revealInFileManager(const std::string& path, const std::string& busAddress);

// "file://" followed by the path with every byte outside the unreserved characters and "/"
// percent-encoded, so that any file name (spaces, "%", "#", bytes that are not UTF-8) survives.
std::string fileUri(const std::string& path);

// What asking for a settings pane came to: this system has no panes of that kind, so nothing is
// opened and the message says so for the caller to show.
struct SettingsPaneAnswer {
    bool opened = false;
    std::string message;
};
SettingsPaneAnswer openSettingsPane(const std::string& address);

} // namespace ferrow::platform
