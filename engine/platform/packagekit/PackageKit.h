#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

// The ids among `packageIDs` (as PackageKit reported them) of the package `name`, and of
// `architecture` unless that is empty, in their order; an id not of the form
// "name;version;architecture;data" is left out.
std::vector<std::string> packagesNamed(const std::vector<std::string>& packageIDs,
                                       std::string_view name, std::string_view architecture);

// The names, once each in the order met, of the packages of a removal plan's ids that are not
// among `chosen`: what the removal would take besides.
std::vector<std::string> namesBesides(const std::vector<std::string>& plannedIDs,
                                      const std::vector<std::string>& chosen);

// What a transaction's signals said by the time it finished or was given up on.
struct TransactionReport {
    std::vector<std::string> packages; // ids of the wanted Package signals, once each
    bool finished = false;             // Finished came
    std::uint32_t exit = 0;            // its exit code
    bool hasError = false;             // ErrorCode came
    std::uint32_t errorCode = 0;
    std::string errorDetails;
};

// How the transaction ended, read from PackageKit's exit and error codes: a refused or dismissed
// password prompt is cancelled.
Outcome outcomeOf(const TransactionReport& report);

} // namespace ferrow::platform::packagekit
