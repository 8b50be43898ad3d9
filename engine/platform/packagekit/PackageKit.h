#pragma once

#include <optional>
#include <string>
#include <vector>

// PackageKit, the system's package service, over the system bus (org.freedesktop.PackageKit at
// the environment's system bus address). Each call runs one transaction to its end and blocks
// until then; none throws. PackageKit asks polkit itself for what needs the administrator, with
// its own prompt.
namespace ferrow::platform::packagekit {

// Whether PackageKit answers on the system bus, running or started on demand.
bool isAvailable();

// How a transaction ended.
struct [[nodiscard]] Outcome {
    enum class Kind { ok, cancelled, failed };
    Kind kind = Kind::ok;
    // ok: the ids of the packages the transaction reported (for a removal, those removed or to
    // be removed); failed: PackageKit's reason.
    std::vector<std::string> packages;
    std::string reason;
};

// The ids ("name;version;arch;data") of the installed packages of that name.
Outcome installedPackages(const std::string& name);

// What removing the packages would remove, as PackageKit plans it (RemovePackages simulated,
// with the packages that depend on them): their ids, the given ones included.
Outcome simulateRemoval(const std::vector<std::string>& packageIDs);

// Removes exactly the packages: PackageKit refuses when others depend on them. A dismissed or
// refused password prompt is cancelled.
Outcome remove(const std::vector<std::string>& packageIDs);

// The package's name in a PackageKit id ("hello;2.10-3;amd64;installed:debian" -> "hello").
std::string nameOf(const std::string& packageID);

} // namespace ferrow::platform::packagekit
