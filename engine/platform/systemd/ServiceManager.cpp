/*
 * Calls methods of systemd's Manager interface over D-Bus, using the session bus for the user
 * manager and the system bus otherwise. Every request goes through call(), which turns anything
 * but a reply into error text. The list functions check the reply's signature before reading it
 * field by field. Each Answer holds either a value or the reason it has none. switchUnitFiles
 * follows a successful enable or disable with a Reload, and its result is the result of that
 * Reload.
 */
#include "platform/systemd/ServiceManager.h"

#include "platform/dbus/BusConnection.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QStringList>

namespace ferrow::platform::systemd {
namespace {

// Time limit in milliseconds for the list and state queries.
constexpr int queryMilliseconds = 10'000;
// Switching and reloading rewrite links and read every unit again.
constexpr int changeMilliseconds = 90'000;

BusConnection::Bus busOf(Manager manager) {
    return manager == Manager::user ? BusConnection::Bus::session : BusConnection::Bus::system;
}

QStringList texts(const std::vector<std::string>& values) {
    QStringList out;
    for (const std::string& value : values) {
        out << QString::fromStdString(value);
    }
    return out;
}

// Whether the bus's error says that nobody answers for the manager's name: it runs nowhere and
// starting it failed or is not possible.
bool notRunning(const QString& errorName) {
    // The Spawn. prefix matches every error the bus gives when starting the service on demand
    // fails.
    return errorName.startsWith(QStringLiteral("org.freedesktop.DBus.Error.Spawn.")) ||
           errorName == QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown") ||
           errorName == QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner");
}

// Calls a method of the manager; the reply, or the reason there is none.
Answer<QDBusMessage> call(Manager manager, const char* method, const QVariantList& arguments,
                          int timeout) {
    // Each call opens its own connection to the chosen bus.
    BusConnection bus(busOf(manager));
    if (!bus.isConnected()) {
        return {std::nullopt, manager == Manager::user ? "The session bus cannot be reached."
                                                       : "The system bus cannot be reached."};
    }
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.systemd1"), QStringLiteral("/org/freedesktop/systemd1"),
        QStringLiteral("org.freedesktop.systemd1.Manager"), QString::fromLatin1(method));
    message.setArguments(arguments);
    QDBusMessage reply = bus.call(message, timeout);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        // The readable message is preferred, then the error's name, then the generic text.
        const QString error =
            reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
        std::string said = error.isEmpty() ? "systemd did not answer." : error.toStdString();
        // Only the user manager gets the longer hint; a system manager's error is passed on as it
        // was given.
        if (manager == Manager::user && notRunning(reply.errorName())) {
            return {std::nullopt, "Nothing was changed: your session's service manager (systemd "
                                  "--user) is not running. Log in to a desktop session that "
                                  "starts it, then try again.\nDetails: " +
                                      said};
        }
        return {std::nullopt, std::move(said)};
    }
    // An empty error marks success.
    return {std::move(reply), {}};
}

// The reply's argument at `index` as the marshalled value it carries.
std::optional<QDBusArgument> argumentAt(const QDBusMessage& reply, int index) {
    const QVariantList arguments = reply.arguments();
    // An index past the end, or an argument that is not a marshalled value, gives nothing.
    if (index >= arguments.size() || !arguments[index].canConvert<QDBusArgument>()) {
        return std::nullopt;
    }
    return arguments[index].value<QDBusArgument>();
}

const char* const malformed = "systemd's answer is not in the expected form.";

} // namespace

Answer<std::vector<UnitFile>> unitFiles(Manager manager, const std::vector<std::string>& patterns) {
    // An empty list of states comes first, so unit files in any state match the patterns.
    auto reply = call(manager, "ListUnitFilesByPatterns", {QStringList(), texts(patterns)},
                      queryMilliseconds);
    if (!reply.value) {
        return {std::nullopt, std::move(reply.error)};
    }
    const auto argument = argumentAt(*reply.value, 0);
    // The signature is checked first so that the extraction below, which relies on this exact
    // layout, cannot read the wrong types.
    if (!argument || argument->currentSignature() != QLatin1String("a(ss)")) {
        return {std::nullopt, malformed};
    }
    const QDBusArgument& in = *argument; // read through the const overloads
    std::vector<UnitFile> files;
    in.beginArray();
    while (!in.atEnd()) {
        QString path;
        QString state;
        in.beginStructure();
        in >> path >> state;
        in.endStructure();
        // Each structure holds the unit file's path and then its state.
        files.push_back({path.toStdString(), state.toStdString()});
    }
    in.endArray();
    return {std::move(files), {}};
}

Answer<std::vector<LoadedUnit>> loadedUnits(Manager manager,
                                            const std::vector<std::string>& patterns) {
    auto reply =
        call(manager, "ListUnitsByPatterns", {QStringList(), texts(patterns)}, queryMilliseconds);
    if (!reply.value) {
        return {std::nullopt, std::move(reply.error)};
    }
    const auto argument = argumentAt(*reply.value, 0);
    // Ten fields per unit; any other layout is reported as malformed.
    if (!argument || argument->currentSignature() != QLatin1String("a(ssssssouso)")) {
        return {std::nullopt, malformed};
    }
    const QDBusArgument& in = *argument; // read through the const overloads
    std::vector<LoadedUnit> units;
    in.beginArray();
    while (!in.atEnd()) {
        QString name, description, load, active, sub, following, jobType;
        QDBusObjectPath unitPath, jobPath;
        uint jobID = 0;
        in.beginStructure();
        in >> name >> description >> load >> active >> sub >> following >> unitPath >> jobID >>
            jobType >> jobPath;
        in.endStructure();
        units.push_back({name.toStdString(), description.toStdString(), load.toStdString(),
                         active.toStdString(), sub.toStdString()});
    }
    in.endArray();
    return {std::move(units), {}};
}

Answer<std::string> unitFileState(Manager manager, const std::string& unit) {
    auto reply =
        call(manager, "GetUnitFileState", {QString::fromStdString(unit)}, queryMilliseconds);
    if (!reply.value) {
        return {std::nullopt, std::move(reply.error)};
    }
    const QVariantList arguments = reply.value->arguments();
    // Exactly one string is expected; anything else counts as malformed.
    if (arguments.size() != 1 || arguments[0].typeId() != QMetaType::QString) {
        return {std::nullopt, malformed};
    }
    return {arguments[0].toString().toStdString(), {}};
}

std::optional<std::string> switchUnitFiles(Manager manager, const std::vector<std::string>& units,
                                           bool on) {
    // Not for this boot only (runtime false); an existing link of another unit is not replaced
    // (force false).
    const QVariantList arguments =
        on ? QVariantList{texts(units), false, false} : QVariantList{texts(units), false};
    auto reply =
        call(manager, on ? "EnableUnitFiles" : "DisableUnitFiles", arguments, changeMilliseconds);
    // A failed switch is reported at once and no reload is attempted.
    if (!reply.value) {
        return std::move(reply.error);
    }
    // A switch that succeeded can still report an error when the reload that follows it fails.
    return reload(manager);
}

std::optional<std::string> reload(Manager manager) {
    // Reload takes no arguments and gets the longer time limit, like the switches.
    auto reply = call(manager, "Reload", {}, changeMilliseconds);
    if (!reply.value) {
        return std::move(reply.error);
    }
    // Nothing returned means the reload succeeded.
    return std::nullopt;
}

} // namespace ferrow::platform::systemd
