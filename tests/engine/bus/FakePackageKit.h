#pragma once

#include <QString>
#include <QThread>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ferrow::testsupport {

class FakePackageKitObject;

// PackageKit as the engine reaches it on the system bus (org.freedesktop.PackageKit): new
// transactions that resolve installed packages and remove them, simulated or for real, reporting
// through the transaction's Package, ErrorCode and Finished signals. It answers from a thread of
// its own and records each transaction call as one line ("Resolve hello", "RemovePackages
// simulate deps hello;1.0;amd64;installed", "RemovePackages remove interactive ...").
class FakePackageKit {
public:
    struct Package {
        std::string id;                        // "name;version;arch;data"
        std::vector<std::string> dependents{}; // ids removed along with it when allowed
    };

    explicit FakePackageKit(const QString& busAddress);
    ~FakePackageKit();
    FakePackageKit(const FakePackageKit&) = delete;
    FakePackageKit& operator=(const FakePackageKit&) = delete;

    void setInstalled(std::vector<Package> packages);
    // Every later real removal fails with PackageKit's error `code` and `details` (48: the
    // password prompt was dismissed or refused).
    void failRemovals(unsigned code, const std::string& details);

    std::vector<std::string> calls() const;
    std::vector<std::string> installed() const;

    struct Shared {
        mutable std::mutex mutex;
        std::vector<Package> installed;
        std::vector<std::string> calls;
        unsigned errorCode = 0;
        std::string errorDetails;
    };

private:
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    QString connectionName_;
    QThread thread_;
    std::unique_ptr<FakePackageKitObject> object_;
};

} // namespace ferrow::testsupport
