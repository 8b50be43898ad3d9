/*
 * Builds, reads, writes and removes the application's XDG autostart entry. forThisApplication
 * gathers the folder, id, name and command from the running program and the environment. contents
 * renders the entry text, with Exec built by desktopExec. setEnabled either writes that text
 * through QSaveFile or deletes the file. isEnabled reads the file back and checks two keys of its
 * main group. The loginItem functions apply all of this to the running program, and set turns a
 * refusal into a toast.
 */
#include "models/system/LoginItem.h"

#include "host/running/OwnApplication.h"
#include "models/AppModel.h"
#include "models/system/DesktopExec.h"
#include "platform/Environment.h"
#include "platform/desktop/KeyFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace brimvale {
namespace {

// The value of `key` in the "[Desktop Entry]" group of an entry file's text; empty when absent.
QString mainGroupValue(const QString& text, const QString& key) {
    // Lines before the first group header count as outside the main group, and each header
    // switches the flag again. A key found twice keeps its last value. For example, "[Desktop
    // Entry]\nHidden=false\n[Other]\nHidden=true" gives "false", because the second line sits in
    // another group.
    bool inMainGroup = false;
    QString value;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        const QStringView trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            inMainGroup = trimmed == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup) {
            continue;
        }
        const auto equals = trimmed.indexOf(QLatin1Char('='));
        // Requiring equals > 0 rejects lines with no "=" (index -1) and lines that start with "="
        // (no key). Both sides are trimmed, so "Hidden = true" matches "Hidden" and yields "true".
        if (equals > 0 && trimmed.left(equals).trimmed() == key) {
            value = trimmed.mid(equals + 1).trimmed().toString();
        }
    }
    return value;
}

} // namespace

AutostartEntry::AutostartEntry(QString folder, QString applicationID, QString name,
                               QStringList command)
    : folder_(std::move(folder)), applicationID_(std::move(applicationID)), name_(std::move(name)),
      command_(std::move(command)) {}

// When ownApplication gives nothing, the Qt application name serves as both the id and the display
// name. The command holds only the executable path, with no arguments.
AutostartEntry AutostartEntry::forThisApplication() {
    const auto own = ferrow::ownApplication();
    const QString id = own ? QString::fromStdString(own->id) : QCoreApplication::applicationName();
    const QString name =
        own ? QString::fromStdString(own->name) : QCoreApplication::applicationName();
    const QString folder =
        QString::fromStdString(ferrow::platform::Environment::current()->configHome) +
        QStringLiteral("/autostart");
    return AutostartEntry(folder, id, name, {QCoreApplication::applicationFilePath()});
}

QString AutostartEntry::filePath() const {
    // A folder "<config>/autostart" and an id "org.x" give "<config>/autostart/org.x.desktop".
    return folder_ + QLatin1Char('/') + applicationID_ + QStringLiteral(".desktop");
}

QString AutostartEntry::contents() const {
    // GLib-based sessions look the program up before they turn "%%" back into "%", so a program
    // whose path holds a "%" would never be found there; env runs it by its exact path instead.
    QStringList command = command_;
    // Only the program, the first element, is checked for "%"; arguments are passed through as
    // they are. For example, ["/opt/a%b/app"] becomes ["/usr/bin/env", "/opt/a%b/app"].
    if (!command.isEmpty() && command.first().contains(QLatin1Char('%'))) {
        command.prepend(QStringLiteral("/usr/bin/env"));
    }
    // The three-string arg fills %1 to %3 in a single pass, so a "%" inside the name or id is not
    // substituted again. The Icon key takes the application id.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Icon=%2\n"
                          "Exec=%3\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(name_, applicationID_, desktopExec::value(command));
}

bool AutostartEntry::isEnabled() const {
    // Read as the desktop reads entries: a link is followed, but never to a pipe or device.
    const auto bytes =
        ferrow::platform::KeyFile::readText(QFile::encodeName(filePath()).toStdString());
    // A missing or unreadable file counts as not enabled.
    if (!bytes) {
        return false;
    }
    const QString text = QString::fromStdString(*bytes);
    // Only an exact "true" for Hidden, or an exact "false" for X-GNOME-Autostart-enabled, switches
    // the entry off. An absent key or any other spelling, such as "True", leaves it enabled.
    return mainGroupValue(text, QStringLiteral("Hidden")) != QLatin1String("true") &&
           mainGroupValue(text, QStringLiteral("X-GNOME-Autostart-enabled")) !=
               QLatin1String("false");
}

Result<std::monostate> AutostartEntry::setEnabled(bool on) const {
    // Turning off an entry whose file is already absent succeeds, so repeated calls give the same
    // result.
    if (!on) {
        QFile file(filePath());
        if (file.exists() && !file.remove()) {
            return Failure{file.errorString()};
        }
        return std::monostate{};
    }
    // mkpath also makes any missing parent folders, and it succeeds when the folder already
    // exists.
    if (!QDir().mkpath(folder_)) {
        return Failure{
            QCoreApplication::translate("LoginItem", "The folder %1 cannot be made.").arg(folder_)};
    }
    // QSaveFile writes to a temporary file and renames it over the entry only on commit, so a
    // failure at open or commit leaves any old entry untouched. A write error makes commit fail.
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly)) {
        return Failure{file.errorString()};
    }
    file.write(contents().toUtf8());
    if (!file.commit()) {
        return Failure{file.errorString()};
    }
    return std::monostate{};
}

namespace loginItem {

bool isEnabled() {
    return AutostartEntry::forThisApplication().isEnabled();
}

// Success is silent. Only a failure reaches the user, as a toast carrying the failure's
// description.
void set(bool enabled, AppModel& app) {
    const auto done = AutostartEntry::forThisApplication().setEnabled(enabled);
    if (!done.ok()) {
        app.setToast(Toast::make(
            QCoreApplication::translate("LoginItem", "Couldn't change Open at Login: %1")
                .arg(done.failure().description),
            std::nullopt, true));
    }
}

} // namespace loginItem

} // namespace brimvale
