#pragma once

#include <QString>
#include <QThread>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ferrow::testsupport {

class FakeSystemdObject;

// systemd's service manager as the engine reaches it (org.freedesktop.systemd1, the Manager
// object), answering on a private bus from a thread of its own: unit files with their states,
// loaded units with their descriptions and running states, switching unit files on and off and
// reloading. It records every call as one line: the method, then its unit names or patterns
// ("EnableUnitFiles printer.service", "Reload").
class FakeSystemd {
public:
    struct Unit {
        std::string path;          // the unit file; its last component is the unit's name
        std::string state;         // "enabled", "disabled", "static", "alias", ...
        std::string description{}; // loaded units only: what ListUnits says
        std::string activeState{}; // loaded units only: "active", "inactive", "failed", ...
        bool loaded = false;       // listed by ListUnitsByPatterns
    };

    explicit FakeSystemd(const QString& busAddress);
    ~FakeSystemd();
    FakeSystemd(const FakeSystemd&) = delete;
    FakeSystemd& operator=(const FakeSystemd&) = delete;

    void setUnits(std::vector<Unit> units);
    // Every later call of `method` fails with the D-Bus error `name` and `message`.
    void failCalls(const std::string& method, const std::string& name, const std::string& message);

    std::vector<std::string> calls() const;
    // The unit file's state now ("" for a unit it does not know).
    std::string state(const std::string& unit) const;

    // Shared with the object answering on the bus.
    struct Shared {
        mutable std::mutex mutex;
        std::vector<Unit> units;
        std::vector<std::string> calls;
        std::string failingMethod;
        std::string errorName;
        std::string errorMessage;
    };

private:
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    QString connectionName_;
    QThread thread_;
    std::unique_ptr<FakeSystemdObject> object_;
};

} // namespace ferrow::testsupport
