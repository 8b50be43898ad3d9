#include "platform/desktop/Desktop.h"

#include "core/Text.h"
#include "platform/Environment.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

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

// How long the folder opener has to say that it found nothing to open the folder with (it tries
// one program after another, which takes seconds on a busy machine). One that
// is still running then has started something (a file manager it waits on) and is left to run.
constexpr auto openerAnswerTime = std::chrono::seconds(5);

// Runs the folder opener with the folder's address as its one argument (no shell reads it) and
// tells whether it opened the folder: it ran, and did not end with a failure within its answer
// time. An opener still running then is reaped by a thread of its own when it ends.
bool openFolder(const std::string& opener, const std::string& address) {
    std::vector<char*> arguments{const_cast<char*>(opener.c_str()),
                                 const_cast<char*>(address.c_str()), nullptr};
    pid_t child = 0;
    if (::posix_spawn(&child, opener.c_str(), nullptr, nullptr, arguments.data(), environ) != 0) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + openerAnswerTime;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child) {
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        if (ended == -1 && errno != EINTR) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) == -1 && errno == EINTR) {
        }
    }).detach();
    return true;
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
    if (openFolder(Environment::current()->command("xdg-open"), fileUri(folderOf(path)))) {
        return RevealOutcome::openedFolder;
    }
    return RevealOutcome::failed;
}

SettingsPaneAnswer openSettingsPane(const std::string&) {
    return {false, "This system has no such settings pane, so nothing was opened."};
}

} // namespace ferrow::platform
