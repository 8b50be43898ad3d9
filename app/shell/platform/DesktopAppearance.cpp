/*
 * Asks the desktop's settings portal for its colour scheme and font, and follows later scheme
 * changes. Each read is an asynchronous call counted in `pending_`. `waitForAnswers` runs a local
 * event loop until that count reaches zero or time runs out. Scheme answers and SettingChanged
 * signals both go through `setScheme` to Appearance, and the destructor resets Appearance again.
 */
#include "shell/platform/DesktopAppearance.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QEventLoop>
#include <QTimer>

namespace brimvale {
namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");
const QString interfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString fontNameKey = QStringLiteral("font-name");

} // namespace

DesktopAppearance::DesktopAppearance(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
    if (!bus_.isConnected()) {
        // Without a bus no read is issued, so `pending_` stays 0 and `waitForAnswers` returns true
        // at once.
        return;
    }
    // The slot is found by its signature's type names: QDBusVariant must be known by name before
    // the first connection, or the signal is never delivered (nothing else in the process may
    // have used the type yet).
    qRegisterMetaType<QDBusVariant>();
    bus_.connect(service, path, settingsInterface, QStringLiteral("SettingChanged"), this,
                 SLOT(settingChanged(QString, QString, QDBusVariant)));
    read(appearanceGroup, colorSchemeKey,
         [this](const QVariant& value) { setScheme(schemeOf(value)); });
    read(interfaceGroup, fontNameKey, [this](const QVariant& value) {
        if (value.typeId() == QMetaType::QString) {
            fontFamily_ = familyOfFontName(value.toString());
        }
    });
}

DesktopAppearance::~DesktopAppearance() {
    if (bus_.isConnected()) {
        bus_.disconnect(service, path, settingsInterface, QStringLiteral("SettingChanged"), this,
                        SLOT(settingChanged(QString, QString, QDBusVariant)));
    }
    // Only a scheme that this object has set is withdrawn from Appearance.
    if (scheme_) {
        Appearance::setDesktopScheme(std::nullopt);
    }
}

bool DesktopAppearance::waitForAnswers(std::chrono::milliseconds timeout) {
    if (pending_ == 0) {
        return true;
    }
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer check;
    // `pending_` has no change signal, so it is polled every 5 ms. With a 500 ms limit, the loop
    // ends at the first poll after the last answer or at 500 ms, whichever comes first.
    connect(&check, &QTimer::timeout, &loop, [this, &loop] {
        if (pending_ == 0) {
            loop.quit();
        }
    });
    limit.start(timeout);
    check.start(5);
    loop.exec();
    return pending_ == 0;
}

void DesktopAppearance::read(const QString& group, const QString& key,
                             std::function<void(const QVariant&)> use, bool older) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, settingsInterface,
                                       older ? QStringLiteral("Read") : QStringLiteral("ReadOne"));
    call << group << key;
    // The read is counted before the call is sent, so a wait started now already sees it as
    // outstanding.
    ++pending_;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, group, key, use = std::move(use), older] {
                watcher->deleteLater();
                // The fallback read below increments the count again before this handler returns.
                // No wait can therefore see zero between the failed ReadOne and its Read.
                --pending_;
                const QDBusPendingReply<QDBusVariant> reply = *watcher;
                if (reply.isError()) {
                    // A portal from before ReadOne knows Read only.
                    if (!older && reply.error().type() == QDBusError::UnknownMethod) {
                        read(group, key, use, true);
                    }
                    return;
                }
                use(unwrapped(QVariant::fromValue(reply.value())));
            });
}

void DesktopAppearance::settingChanged(const QString& group, const QString& key,
                                       const QDBusVariant& value) {
    // Only colour-scheme changes are followed; font changes after the start are ignored.
    if (group == appearanceGroup && key == colorSchemeKey) {
        setScheme(schemeOf(value.variant()));
    }
}

void DesktopAppearance::setScheme(std::optional<Appearance::Scheme> scheme) {
    scheme_ = scheme;
    Appearance::setDesktopScheme(scheme);
}

} // namespace brimvale
