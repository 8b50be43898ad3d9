/*
 * A fake PackageKit service on a private bus. The service object, moved to its own thread, answers
 * CreateTransaction with a fresh transaction object registered at a new path on the same named
 * connection. The client then calls Resolve or RemovePackages on it, and the transaction answers
 * only through Package, ErrorCode and Finished signals sent from that path. All transactions share
 * one Shared block under its mutex: the installed list and failure the test sets, and the call log
 * it reads.
 */
#include "FakePackageKit.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace ferrow::testsupport {
namespace {

const QString transactionInterface = QStringLiteral("org.freedesktop.PackageKit.Transaction");
constexpr uint installedInfo = 1;
constexpr uint removingInfo = 13;
constexpr uint successExit = 1;
constexpr uint failedExit = 2;
constexpr uint dependencyError = 13; // PK_ERROR_ENUM_DEP_RESOLUTION_FAILED
constexpr qulonglong simulateFlag = 1ULL << 2;

// The package name is the id's part before the first ';': "hello;1.0;amd64;installed" gives
// "hello", and an id without ';' stays whole.
std::string nameOf(const std::string& id) {
    return id.substr(0, id.find(';'));
}

} // namespace

// One transaction: reports on its own object path, then is done.
class FakeTransactionObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.PackageKit.Transaction")

public:
    FakeTransactionObject(std::shared_ptr<FakePackageKit::Shared> shared, QString path,
                          QString connectionName, QObject* parent)
        : QObject(parent), shared_(std::move(shared)), path_(std::move(path)),
          connectionName_(std::move(connectionName)) {}

public slots:
    void Resolve(qulonglong /*filter*/, const QStringList& names) {
        std::lock_guard lock(shared_->mutex);
        shared_->calls.push_back("Resolve " + names.join(QLatin1Char(' ')).toStdString());
        for (const auto& package : shared_->installed) {
            // Names are matched exactly against each installed package's name, and each match is
            // reported as installed before the success finish.
            if (names.contains(QString::fromStdString(nameOf(package.id)))) {
                emitPackage(installedInfo, package.id);
            }
        }
        emitFinished(successExit);
    }

    void RemovePackages(qulonglong flags, const QStringList& ids, bool allowDeps,
                        bool /*autoremove*/) {
        std::lock_guard lock(shared_->mutex);
        // The simulate bit decides whether anything is erased; the log line names the mode, adds
        // "deps" when dependents may go too, and "interactive" when the caller allows an
        // authorization prompt.
        const bool simulate = (flags & simulateFlag) != 0;
        std::string line = std::string("RemovePackages ") + (simulate ? "simulate" : "remove");
        line += allowDeps ? " deps" : "";
        line += message().isInteractiveAuthorizationAllowed() ? " interactive" : "";
        for (const QString& id : ids) {
            line += " " + id.toStdString();
        }
        shared_->calls.push_back(line);
        std::vector<std::string> removed;
        // Every id is checked before anything is reported, so an unknown id or a dependent without
        // allowDeps fails the whole call with nothing erased.
        for (const QString& id : ids) {
            const auto package = find(id.toStdString());
            if (package == shared_->installed.end()) {
                emitError(8, "Package not found: " + id.toStdString());
                emitFinished(failedExit);
                return;
            }
            removed.push_back(package->id);
            for (const std::string& dependent : package->dependents) {
                if (!allowDeps) {
                    emitError(dependencyError, dependent + " depends on " + package->id);
                    emitFinished(failedExit);
                    return;
                }
                removed.push_back(dependent);
            }
        }
        // The failure set by failRemovals only hits real removals: a simulation still succeeds and
        // reports what would go.
        if (!simulate && shared_->errorCode != 0) {
            emitError(shared_->errorCode, shared_->errorDetails);
            emitFinished(failedExit);
            return;
        }
        // Example: removing hello, with dependent world and deps allowed, reports hello then world
        // as removing and, when not simulated, erases both from the installed list.
        for (const std::string& id : removed) {
            emitPackage(removingInfo, id);
            if (!simulate) {
                shared_->installed.erase(find(id));
            }
        }
        emitFinished(successExit);
    }

private:
    std::vector<FakePackageKit::Package>::iterator find(const std::string& id) {
        return std::find_if(shared_->installed.begin(), shared_->installed.end(),
                            [&](const auto& package) { return package.id == id; });
    }

    void emitSignal(const QString& name, const QVariantList& arguments) {
        // The signal carries the transaction's own path and goes over the fake's named connection,
        // which is how the client tells transactions apart.
        QDBusMessage signal = QDBusMessage::createSignal(path_, transactionInterface, name);
        signal.setArguments(arguments);
        QDBusConnection(connectionName_).send(signal);
    }
    void emitPackage(uint info, const std::string& id) {
        emitSignal(QStringLiteral("Package"),
                   {info, QString::fromStdString(id), QStringLiteral("summary")});
    }
    void emitError(uint code, const std::string& details) {
        emitSignal(QStringLiteral("ErrorCode"), {code, QString::fromStdString(details)});
    }
    void emitFinished(uint exit) { emitSignal(QStringLiteral("Finished"), {exit, 10u}); }

    std::shared_ptr<FakePackageKit::Shared> shared_;
    QString path_;
    QString connectionName_;
};

// The service's own object: it starts transactions.
class FakePackageKitObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.PackageKit")

public:
    FakePackageKitObject(std::shared_ptr<FakePackageKit::Shared> shared, QString connectionName)
        : shared_(std::move(shared)), connectionName_(std::move(connectionName)) {}

public slots:
    QDBusObjectPath CreateTransaction() {
        // The counter gives paths /1_transaction, /2_transaction and so on; it lives on this
        // object, so each fake starts at 1.
        const QString path = QStringLiteral("/%1_transaction").arg(++transactions_);
        // Each transaction is a child of this object, so it lives on the fake's thread and is
        // deleted with it.
        auto* transaction = new FakeTransactionObject(shared_, path, connectionName_, this);
        QDBusConnection(connectionName_)
            .registerObject(path, transaction, QDBusConnection::ExportAllSlots);
        return QDBusObjectPath(path);
    }

private:
    std::shared_ptr<FakePackageKit::Shared> shared_;
    QString connectionName_;
    int transactions_ = 0;
};

FakePackageKit::FakePackageKit(const QString& busAddress) {
    // A process-wide counter gives each fake its own connection name, so several fakes can coexist
    // and each destructor drops only its own connection.
    static std::atomic<int> fakes{0};
    connectionName_ = QStringLiteral("fake-packagekit-%1").arg(fakes++);
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, connectionName_);
    EXPECT_TRUE(bus.isConnected()) << bus.lastError().message().toStdString();
    object_ = std::make_unique<FakePackageKitObject>(shared_, connectionName_);
    // The thread starts before the object is moved to it, so the object's slots run on that
    // thread.
    thread_.start();
    object_->moveToThread(&thread_);
    EXPECT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/PackageKit"), object_.get(),
                                   QDBusConnection::ExportAllSlots));
    EXPECT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.PackageKit")));
}

FakePackageKit::~FakePackageKit() {
    // The connection goes first; object_ is declared after thread_, so the object and its
    // transactions are destroyed after this body, once the thread has stopped.
    QDBusConnection::disconnectFromBus(connectionName_);
    thread_.quit();
    thread_.wait();
}

void FakePackageKit::setInstalled(std::vector<Package> packages) {
    std::lock_guard lock(shared_->mutex);
    shared_->installed = std::move(packages);
}

void FakePackageKit::failRemovals(unsigned code, const std::string& details) {
    std::lock_guard lock(shared_->mutex);
    shared_->errorCode = code;
    shared_->errorDetails = details;
}

std::vector<std::string> FakePackageKit::calls() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->calls;
}

std::vector<std::string> FakePackageKit::installed() const {
    std::lock_guard lock(shared_->mutex);
    std::vector<std::string> ids;
    for (const auto& package : shared_->installed) {
        ids.push_back(package.id);
    }
    return ids;
}

} // namespace ferrow::testsupport

#include "FakePackageKit.moc"
