/*
 * A fake systemd Manager on a private bus, plus the D-Bus structures its replies marshal. The
 * manager object runs its slots on the fake's own thread and works on the Shared block the test
 * fills under its mutex: the unit list, one method set to fail with a named error, and the call
 * log. Listing methods filter units by shell-style name patterns, GetUnitFileState reads one unit,
 * and Enable/DisableUnitFiles switch states and return change records. The metatypes are
 * registered once per process, before any fake answers.
 */
#include "FakeSystemd.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QObject>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <atomic>

// The Manager's reply records.
struct UnitFileRecord {
    QString path;
    QString state;
};
// One row of ListUnitsByPatterns; the fields stream in declaration order, so their order here
// fixes the wire signature.
struct UnitRecord {
    QString name, description, loadState, activeState, subState, following;
    QDBusObjectPath unitPath;
    uint jobID = 0;
    QString jobType;
    QDBusObjectPath jobPath;
};
struct ChangeRecord {
    QString type, file, destination;
};
Q_DECLARE_METATYPE(UnitFileRecord)
Q_DECLARE_METATYPE(UnitRecord)
Q_DECLARE_METATYPE(ChangeRecord)

QDBusArgument& operator<<(QDBusArgument& out, const UnitFileRecord& record) {
    // Each record goes out as one D-Bus structure, so a list of them marshals as an array of
    // structs.
    out.beginStructure();
    out << record.path << record.state;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, UnitFileRecord& record) {
    in.beginStructure();
    in >> record.path >> record.state;
    in.endStructure();
    return in;
}
QDBusArgument& operator<<(QDBusArgument& out, const UnitRecord& record) {
    out.beginStructure();
    out << record.name << record.description << record.loadState << record.activeState
        << record.subState << record.following << record.unitPath << record.jobID << record.jobType
        << record.jobPath;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, UnitRecord& record) {
    in.beginStructure();
    in >> record.name >> record.description >> record.loadState >> record.activeState >>
        record.subState >> record.following >> record.unitPath >> record.jobID >> record.jobType >>
        record.jobPath;
    in.endStructure();
    return in;
}
QDBusArgument& operator<<(QDBusArgument& out, const ChangeRecord& record) {
    out.beginStructure();
    out << record.type << record.file << record.destination;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, ChangeRecord& record) {
    in.beginStructure();
    in >> record.type >> record.file >> record.destination;
    in.endStructure();
    return in;
}

namespace ferrow::testsupport {

// The object on the bus; its slots run on the fake's thread.
class FakeSystemdObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.systemd1.Manager")

public:
    explicit FakeSystemdObject(std::shared_ptr<FakeSystemd::Shared> shared)
        : shared_(std::move(shared)) {}

public slots:
    QList<UnitFileRecord> ListUnitFilesByPatterns(const QStringList& states,
                                                  const QStringList& patterns) {
        std::lock_guard lock(shared_->mutex);
        QList<UnitFileRecord> out;
        // Logged with its patterns; when this method is set to fail, the configured error reply
        // goes out and the list stays empty.
        if (failed("ListUnitFilesByPatterns", patterns)) {
            return out;
        }
        for (const FakeSystemd::Unit& unit : shared_->units) {
            // An empty states list admits every state; otherwise the unit's file state must be
            // among them.
            if (matches(patterns, name(unit)) &&
                (states.isEmpty() || states.contains(QString::fromStdString(unit.state)))) {
                out.append({QString::fromStdString(unit.path), QString::fromStdString(unit.state)});
            }
        }
        return out;
    }

    // The states filter is ignored; only units marked loaded are listed, each with load state
    // "loaded".
    QList<UnitRecord> ListUnitsByPatterns(const QStringList& /*states*/,
                                          const QStringList& patterns) {
        std::lock_guard lock(shared_->mutex);
        QList<UnitRecord> out;
        if (failed("ListUnitsByPatterns", patterns)) {
            return out;
        }
        for (const FakeSystemd::Unit& unit : shared_->units) {
            if (unit.loaded && matches(patterns, name(unit))) {
                UnitRecord record;
                record.name = name(unit);
                record.description = QString::fromStdString(unit.description);
                record.loadState = QStringLiteral("loaded");
                record.activeState = QString::fromStdString(unit.activeState);
                // Only activeState "active" maps to sub state running; anything else is dead, and
                // every row carries the same unit path.
                record.subState = unit.activeState == "active" ? QStringLiteral("running")
                                                               : QStringLiteral("dead");
                record.unitPath =
                    QDBusObjectPath(QStringLiteral("/org/freedesktop/systemd1/unit/x"));
                record.jobPath = QDBusObjectPath(QStringLiteral("/"));
                out.append(record);
            }
        }
        return out;
    }

    QString GetUnitFileState(const QString& unitName) {
        std::lock_guard lock(shared_->mutex);
        if (failed("GetUnitFileState", {unitName})) {
            return {};
        }
        if (const FakeSystemd::Unit* unit = find(unitName)) {
            return QString::fromStdString(unit->state);
        }
        // An unknown unit gets a NoSuchUnit error; the sent error replaces the empty string as the
        // reply.
        noSuchUnit(unitName);
        return {};
    }

    bool EnableUnitFiles(const QStringList& files, bool /*runtime*/, bool /*force*/,
                         QList<ChangeRecord>& changes) {
        // Enable returns its changes through the out-parameter after true; Disable returns the
        // changes as its reply.
        changes = switched(QStringLiteral("EnableUnitFiles"), files, "enabled");
        return true;
    }

    QList<ChangeRecord> DisableUnitFiles(const QStringList& files, bool /*runtime*/) {
        return switched(QStringLiteral("DisableUnitFiles"), files, "disabled");
    }

    void Reload() {
        // Reload only logs itself, or fails when set to; it changes no unit.
        std::lock_guard lock(shared_->mutex);
        (void)failed("Reload", {});
    }

private:
    static QString name(const FakeSystemd::Unit& unit) {
        // The unit name is the path's last component: "/usr/lib/systemd/system/a.service" gives
        // "a.service", and a path without '/' is taken whole.
        const QString path = QString::fromStdString(unit.path);
        return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    }

    static bool matches(const QStringList& patterns, const QString& unitName) {
        if (patterns.isEmpty()) {
            return true;
        }
        for (const QString& pattern : patterns) {
            // Each pattern is a shell wildcard turned into a regular expression over the whole
            // name, so "*.service" matches "a.service" but not "a.service.d".
            const QRegularExpression expression(
                QRegularExpression::wildcardToRegularExpression(pattern));
            if (expression.match(unitName).hasMatch()) {
                return true;
            }
        }
        return false;
    }

    // Units are looked up by name, not path; the first match wins, and the pointer stays valid
    // only while the unit list is unchanged.
    FakeSystemd::Unit* find(const QString& unitName) {
        for (FakeSystemd::Unit& unit : shared_->units) {
            if (name(unit) == unitName) {
                return &unit;
            }
        }
        return nullptr;
    }

    void noSuchUnit(const QString& unitName) {
        sendErrorReply(QStringLiteral("org.freedesktop.systemd1.NoSuchUnit"),
                       QStringLiteral("Unit file %1 does not exist.").arg(unitName));
    }

    // Records the call; true, with the error reply sent, when the method is to fail.
    bool failed(const char* method, const QStringList& arguments) {
        // The caller must hold the mutex; every call is logged as the method name followed by its
        // arguments, whether or not it fails.
        std::string line = method;
        for (const QString& argument : arguments) {
            line += " " + argument.toStdString();
        }
        shared_->calls.push_back(line);
        // Only the method named by failCalls fails, and it fails on every later call.
        if (shared_->failingMethod != method) {
            return false;
        }
        sendErrorReply(QString::fromStdString(shared_->errorName),
                       QString::fromStdString(shared_->errorMessage));
        return true;
    }

    QList<ChangeRecord> switched(const QString& method, const QStringList& files,
                                 const std::string& state) {
        // The lock is taken here because EnableUnitFiles and DisableUnitFiles call this without
        // holding it.
        std::lock_guard lock(shared_->mutex);
        QList<ChangeRecord> changes;
        if (failed(method.toLatin1().constData(), files)) {
            return changes;
        }
        // All files are checked before any state changes, so enabling {a.service, missing.service}
        // answers NoSuchUnit and leaves a.service as it was.
        for (const QString& file : files) {
            if (find(file) == nullptr) {
                noSuchUnit(file);
                return {};
            }
        }
        for (const QString& file : files) {
            FakeSystemd::Unit* unit = find(file);
            unit->state = state;
            // Enabling reports a symlink and disabling an unlink, in the multi-user wants folder,
            // pointing at the unit's path.
            changes.append(
                {state == "enabled" ? QStringLiteral("symlink") : QStringLiteral("unlink"),
                 QStringLiteral("/etc/systemd/system/multi-user.target.wants/") + file,
                 QString::fromStdString(unit->path)});
        }
        return changes;
    }

    std::shared_ptr<FakeSystemd::Shared> shared_;
};

namespace {

void registerTypes() {
    // call_once makes registration happen once however many fakes a process builds.
    static std::once_flag once;
    std::call_once(once, [] {
        qDBusRegisterMetaType<UnitFileRecord>();
        qDBusRegisterMetaType<QList<UnitFileRecord>>();
        qDBusRegisterMetaType<UnitRecord>();
        qDBusRegisterMetaType<QList<UnitRecord>>();
        qDBusRegisterMetaType<ChangeRecord>();
        qDBusRegisterMetaType<QList<ChangeRecord>>();
    });
}

} // namespace

FakeSystemd::FakeSystemd(const QString& busAddress) {
    static std::atomic<int> fakes{0};
    registerTypes();
    connectionName_ = QStringLiteral("fake-systemd-%1").arg(fakes++);
    object_ = std::make_unique<FakeSystemdObject>(shared_);
    // The object moves to the started thread before it is registered on the bus, so its slots run
    // on that thread.
    thread_.start();
    object_->moveToThread(&thread_);
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, connectionName_);
    EXPECT_TRUE(bus.isConnected()) << bus.lastError().message().toStdString();
    EXPECT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/systemd1"), object_.get(),
                                   QDBusConnection::ExportAllSlots));
    EXPECT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.systemd1")));
}

FakeSystemd::~FakeSystemd() {
    // The named connection is dropped before the thread is stopped and waited for.
    QDBusConnection::disconnectFromBus(connectionName_);
    thread_.quit();
    thread_.wait();
}

void FakeSystemd::setUnits(std::vector<Unit> units) {
    std::lock_guard lock(shared_->mutex);
    shared_->units = std::move(units);
}

void FakeSystemd::failCalls(const std::string& method, const std::string& name,
                            const std::string& message) {
    std::lock_guard lock(shared_->mutex);
    shared_->failingMethod = method;
    shared_->errorName = name;
    shared_->errorMessage = message;
}

std::vector<std::string> FakeSystemd::calls() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->calls;
}

std::string FakeSystemd::state(const std::string& unit) const {
    std::lock_guard lock(shared_->mutex);
    for (const Unit& each : shared_->units) {
        // Units are matched by the path suffix "/" plus the name; an unknown unit gives an empty
        // string.
        if (each.path.ends_with("/" + unit)) {
            return each.state;
        }
    }
    return {};
}

} // namespace ferrow::testsupport

#include "FakeSystemd.moc"
