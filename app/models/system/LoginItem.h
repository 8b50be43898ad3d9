#pragma once

#include "models/kit/Result.h"

#include <QString>
#include <QStringList>

#include <variant>

namespace brimvale {

class AppModel;

// The application's login item: an autostart entry "<application id>.desktop" in the user's
// autostart folder (XDG), which the desktop runs at login. The entry is written whole or not at
// all (a temporary file renamed over it).
class AutostartEntry {
public:
    // An entry named `applicationID` in `folder` that runs `command` (program, then arguments).
    AutostartEntry(QString folder, QString applicationID, QString name, QStringList command);

    // This program's entry: the autostart folder of the current environment, the registered
    // application id, and the running executable.
    static AutostartEntry forThisApplication();

    QString filePath() const;
    const QStringList& command() const { return command_; }

    // Whether the desktop will run the entry at login: the file exists and neither hides it nor
    // switches it off.
    bool isEnabled() const;
    // Writes the entry (true) or removes it (false). A failure leaves the entry as it was.
    Result<std::monostate> setEnabled(bool on) const;

    // The text of the entry file.
    QString contents() const;

private:
    QString folder_;
    QString applicationID_;
    QString name_;
    QStringList command_;
};

namespace loginItem {

// Whether the application opens at login.
bool isEnabled();
// Registers the application as a login item (true) or removes it (false); a refusal is shown as
// an error toast of `app` and not passed back.
void set(bool enabled, AppModel& app);

} // namespace loginItem

} // namespace brimvale
