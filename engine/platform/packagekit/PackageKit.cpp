/*
 * Runs PackageKit transactions over the system bus and turns what they report into an `Outcome`.
 * `run` creates a transaction, connects a `TransactionWatcher` to its Package, ErrorCode and
 * Finished signals, and only then calls the method. It then waits in the watcher's nested event
 * loop, bounded by a deadline. The watcher's fields are copied into a `TransactionReport`, which
 * `outcomeOf` reads. The remaining helpers only split ids of the form
 * "name;version;architecture;data".
 */
#include "platform/packagekit/PackageKit.h"

#include "platform/dbus/BusConnection.h"
#include "platform/dbus/BusNames.h"
#include "platform/packagekit/TransactionWatcher.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTimer>

#include <algorithm>

namespace ferrow::platform::packagekit {
namespace {

const QString service = QStringLiteral("org.freedesktop.PackageKit");
const QString transactionInterface = QStringLiteral("org.freedesktop.PackageKit.Transaction");

// PackageKit's enumerations (pk-enum.h); bit fields are 1 << value.
constexpr quint64 installedFilter = 1ULL << 2; // PK_FILTER_ENUM_INSTALLED
// Same bit as `installedFilter`, but in PackageKit's transaction-flag enumeration rather than its
// filter enumeration.
constexpr quint64 simulateFlag = 1ULL << 2;    // PK_TRANSACTION_FLAG_ENUM_SIMULATE
constexpr uint installedInfo = 1;              // PK_INFO_ENUM_INSTALLED
constexpr uint removingInfo = 13;              // PK_INFO_ENUM_REMOVING
constexpr uint successExit = 1;                // PK_EXIT_ENUM_SUCCESS
constexpr uint cancelledExit = 3;              // PK_EXIT_ENUM_CANCELLED
constexpr uint cancelledError = 17;            // PK_ERROR_ENUM_TRANSACTION_CANCELLED
constexpr uint notAuthorizedError = 48;        // PK_ERROR_ENUM_NOT_AUTHORIZED

// Bounds each single D-Bus call and the bus-name query, not the transaction as a whole.
constexpr int callMilliseconds = 25'000;
// A removal waits for the password prompt and the package manager.
constexpr int transactionMilliseconds = 30 * 60 * 1000;

// A failure carries no packages, only the reason.
Outcome failed(std::string reason) {
    return {Outcome::Kind::failed, {}, std::move(reason)};
}

// Prefers the readable message and falls back to the error's name when the message is empty.
QString errorText(const QDBusMessage& reply) {
    return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
}

// Runs `method` of a new transaction with `arguments` and waits for it to finish, collecting
// the ids of the packages it reports with `info`.
Outcome run(const QString& method, const QVariantList& arguments, uint info, bool interactive) {
    // Each transaction opens its own connection to the system bus.
    BusConnection bus(BusConnection::Bus::system);
    if (!bus.isConnected()) {
        return failed("The system bus cannot be reached.");
    }
    const QDBusMessage created = bus.call(
        QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/PackageKit"),
                                       service, QStringLiteral("CreateTransaction")),
        callMilliseconds);
    // CreateTransaction must answer with exactly one object path; an error reply or any other
    // shape fails the whole run.
    if (created.type() != QDBusMessage::ReplyMessage || created.arguments().size() != 1 ||
        !created.arguments()[0].canConvert<QDBusObjectPath>()) {
        return failed("PackageKit did not start a transaction: " +
                      errorText(created).toStdString());
    }
    const QString path = created.arguments()[0].value<QDBusObjectPath>().path();

    // Lives on the stack of `run`, so it must outlive the wait below; its slots fill the fields
    // read after it.
    TransactionWatcher watcher;
    watcher.wantedInfo = info;
    QDBusConnection& connection = bus.connection();
    // Connected before the method is called, so signals sent as soon as the transaction starts
    // still reach the watcher; if any one connection fails, the transaction is abandoned.
    const bool connected =
        connection.connect(service, path, transactionInterface, QStringLiteral("Package"), &watcher,
                           SLOT(package(uint, QString, QString))) &&
        connection.connect(service, path, transactionInterface, QStringLiteral("ErrorCode"),
                           &watcher, SLOT(errorCodeReported(uint, QString))) &&
        connection.connect(service, path, transactionInterface, QStringLiteral("Finished"),
                           &watcher, SLOT(finishedWith(uint, uint)));
    if (!connected) {
        return failed("Could not follow the PackageKit transaction.");
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, transactionInterface, method);
    call.setArguments(arguments);
    // Lets polkit show its password prompt. Only `remove` passes true.
    call.setInteractiveAuthorizationAllowed(interactive);
    const QDBusMessage reply = bus.call(call, callMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return failed("PackageKit refused the transaction: " + errorText(reply).toStdString());
    }
    // If Finished has already reached the watcher, no wait is needed. Otherwise the loop runs
    // until `finishedWith` quits it or the 30-minute deadline does.
    if (!watcher.finished) {
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &watcher.loop, &QEventLoop::quit);
        deadline.start(transactionMilliseconds);
        watcher.loop.exec();
    }
    // After a timeout `finished` stays false, and `outcomeOf` reports that; the packages collected
    // so far are copied regardless.
    TransactionReport report{{},
                             watcher.finished,
                             watcher.exit,
                             watcher.hasError,
                             watcher.errorCode,
                             watcher.errorDetails.toStdString()};
    for (const QString& package : watcher.packages) {
        report.packages.push_back(package.toStdString());
    }
    return outcomeOf(report);
}

QStringList texts(const std::vector<std::string>& values) {
    QStringList out;
    for (const std::string& value : values) {
        out << QString::fromStdString(value);
    }
    return out;
}

} // namespace

void TransactionWatcher::package(uint info, const QString& packageID, const QString&) {
    // Keeps the order in which ids first arrive and drops repeats; a `wantedInfo` of 0 accepts
    // every info value.
    if ((wantedInfo == 0 || info == wantedInfo) && !packages.contains(packageID)) {
        packages << packageID;
    }
}

void TransactionWatcher::errorCodeReported(uint code, const QString& details) {
    hasError = true;
    errorCode = code;
    errorDetails = details;
}

// Quitting the loop ends the wait in `run`; the runtime argument is ignored.
void TransactionWatcher::finishedWith(uint exitCode, uint) {
    finished = true;
    exit = exitCode;
    loop.quit();
}

bool isAvailable() {
    const BusNameState state =
        busNameState(BusConnection::Bus::system, service.toStdString(), callMilliseconds);
    // An activatable name counts, since the bus starts the service on the first call.
    return state == BusNameState::owned || state == BusNameState::activatable;
}

Outcome installedPackages(const std::string& name) {
    // The installed filter limits Resolve to installed packages, which PackageKit reports with the
    // installed info value.
    return run(QStringLiteral("Resolve"),
               {QVariant::fromValue(installedFilter), QStringList{QString::fromStdString(name)}},
               installedInfo, false);
}

// The simulate flag removes nothing; the Package signals with the removing info value are the
// plan.
Outcome simulateRemoval(const std::vector<std::string>& packageIDs) {
    // With the packages that depend on them (allow_deps), so that the plan shows them all.
    return run(QStringLiteral("RemovePackages"),
               {QVariant::fromValue(simulateFlag), texts(packageIDs), true, false}, removingInfo,
               false);
}

Outcome remove(const std::vector<std::string>& packageIDs) {
    // Nothing that depends on them (allow_deps false), nothing left unneeded (autoremove false):
    // the removal takes exactly the packages or fails.
    return run(QStringLiteral("RemovePackages"),
               {QVariant::fromValue(quint64{0}), texts(packageIDs), false, false}, removingInfo,
               true);
}

std::string nameOf(const std::string& packageID) {
    // An id without ';' is returned whole, because `find` gives npos and `substr` then takes
    // everything.
    return packageID.substr(0, packageID.find(';'));
}

std::vector<std::string> packagesNamed(const std::vector<std::string>& packageIDs,
                                       std::string_view name, std::string_view architecture) {
    std::vector<std::string> named;
    for (const std::string& id : packageIDs) {
        // "name;version;architecture;data"
        const std::string_view text(id);
        // Each search starts after the previous separator, and npos carries through, so an id
        // missing any separator ends with `data` at npos and is skipped. For
        // "hello;2.10-3;amd64;installed:debian" the positions are 5, 12 and 18, so the
        // architecture is `substr(13, 5)` = "amd64".
        const std::size_t version = text.find(';');
        const std::size_t arch =
            version == std::string_view::npos ? version : text.find(';', version + 1);
        const std::size_t data = arch == std::string_view::npos ? arch : text.find(';', arch + 1);
        if (data != std::string_view::npos && text.substr(0, version) == name &&
            (architecture.empty() || text.substr(arch + 1, data - arch - 1) == architecture)) {
            named.push_back(id);
        }
    }
    return named;
}

std::vector<std::string> namesBesides(const std::vector<std::string>& plannedIDs,
                                      const std::vector<std::string>& chosen) {
    std::vector<std::string> names;
    for (const std::string& id : plannedIDs) {
        // Chosen ids are matched exactly. Every other id is reduced to its name, so two ids with
        // one name, such as two architectures, give that name once.
        if (std::find(chosen.begin(), chosen.end(), id) != chosen.end()) {
            continue;
        }
        std::string name = nameOf(id);
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

Outcome outcomeOf(const TransactionReport& report) {
    // Checked first, because without Finished the exit code is still its default.
    if (!report.finished) {
        return failed("PackageKit did not finish the transaction in time.");
    }
    // A cancelled exit, a refused authorisation or a cancelled-transaction error all count as
    // cancelled, with PackageKit's details as the reason.
    if (report.exit == cancelledExit ||
        (report.hasError &&
         (report.errorCode == notAuthorizedError || report.errorCode == cancelledError))) {
        return {Outcome::Kind::cancelled, {}, report.errorDetails};
    }
    // Any other exit code, or any reported error even with a success exit, fails. For example,
    // exit 1 with `hasError` and details of only spaces gives the generic sentence.
    if (report.exit != successExit || report.hasError) {
        const std::string details =
            QString::fromStdString(report.errorDetails).trimmed().toStdString();
        return failed(details.empty() ? "PackageKit could not complete the transaction." : details);
    }
    // Success carries the collected ids and no reason.
    return {Outcome::Kind::ok, report.packages, {}};
}

} // namespace ferrow::platform::packagekit
