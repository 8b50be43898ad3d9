#include "platform/desktop/Desktop.h"

#include "core/Text.h"
#include "platform/Environment.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QStringList>

#include <atomic>

namespace ferrow::platform {
namespace {

constexpr int busTimeoutMilliseconds = 3000;

bool showItems(const std::string& path, const std::string& busAddress) {
    static std::atomic<int> connections{0};
    const QString name = QStringLiteral("brimvale-reveal-%1").arg(connections++);
    QDBusConnection bus =
        busAddress.empty()
            ? QDBusConnection::sessionBus()
            : QDBusConnection::connectToBus(QString::fromStdString(busAddress), name);
    bool shown = false;
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"),
            QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        call << QStringList{QString::fromStdString(fileUri(path))} << QString();
        shown = bus.call(call, QDBus::Block, busTimeoutMilliseconds).type() ==
                QDBusMessage::ReplyMessage;
    }
    if (!busAddress.empty()) {
        QDBusConnection::disconnectFromBus(name);
    }
    return shown;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

} // namespace

std::string fileUri(const std::string& path) {
    return "file://" + percentEncoded(path);
}

RevealOutcome revealInFileManager(const std::string& path) {
    return revealInFileManager(path, {});
}

RevealOutcome revealInFileManager(const std::string& path, const std::string& busAddress) {
    if (showItems(path, busAddress)) {
        return RevealOutcome::shownInFileManager;
    }
    const QString opener = QString::fromStdString(Environment::current()->command("xdg-open"));
    // The folder is one argument of its own: no shell reads it.
    if (QProcess::startDetached(opener, {QString::fromStdString(fileUri(folderOf(path)))})) {
        return RevealOutcome::openedFolder;
    }
    return RevealOutcome::failed;
}

SettingsPaneAnswer openSettingsPane(const std::string&) {
    return {false, "This system has no such settings pane, so nothing was opened."};
}

} // namespace ferrow::platform
