// PackageKit's replies as a package removal reads them: the ids a Resolve reported, picked by
// name and architecture; the ids of a simulated removal, read into the names it would take
// besides; and how the transaction ended, from its Finished and ErrorCode signals. Parts: the
// package asked for ("name" on the first line, the architecture on the second), the Resolve ids,
// the plan's ids (one a line each), then the end ("finished exit has-error error-code" on the
// first line as numbers, the error's details after it).
#include "platform/packagekit/PackageKit.h"
#include "support/FuzzInput.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> out;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        out.emplace_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return out;
}

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: '%s'\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace packagekit = ferrow::platform::packagekit;
    const auto parts = fuzz::parts(fuzz::text(data, size), 4);
    const std::vector<std::string> asked = linesOf(parts[0]);
    const std::string name = asked.empty() ? std::string() : asked[0];
    const std::string architecture = asked.size() > 1 ? asked[1] : std::string();
    const std::vector<std::string> resolved =
        parts.size() > 1 ? linesOf(parts[1]) : std::vector<std::string>{};
    const std::vector<std::string> planned =
        parts.size() > 2 ? linesOf(parts[2]) : std::vector<std::string>{};

    // Only ids of the package asked for are picked, each one a reported one.
    const std::vector<std::string> chosen = packagekit::packagesNamed(resolved, name, architecture);
    for (const std::string& id : chosen) {
        if (packagekit::nameOf(id) != name ||
            std::find(resolved.begin(), resolved.end(), id) == resolved.end() ||
            std::count(id.begin(), id.end(), ';') < 3) {
            fail("an id picked that is not of the package asked for", id);
        }
    }
    // What the plan takes besides: the names of planned ids not chosen, once each.
    const std::vector<std::string> others = packagekit::namesBesides(planned, chosen);
    for (const std::string& other : others) {
        if (std::count(others.begin(), others.end(), other) != 1) {
            fail("a name listed twice", other);
        }
        const bool fromPlan = std::any_of(planned.begin(), planned.end(), [&](const auto& id) {
            return packagekit::nameOf(id) == other &&
                   std::find(chosen.begin(), chosen.end(), id) == chosen.end();
        });
        if (!fromPlan) {
            fail("a name the plan does not take besides", other);
        }
    }
    if (others.empty() && std::any_of(planned.begin(), planned.end(), [&](const auto& id) {
            return std::find(chosen.begin(), chosen.end(), id) == chosen.end();
        })) {
        fail("a plan that takes more was read as taking nothing besides", name);
    }

    // How the transaction ended.
    if (parts.size() > 3) {
        const std::string_view end = parts[3];
        const std::size_t lineEnd = std::min(end.find('\n'), end.size());
        std::istringstream numbers{std::string(end.substr(0, lineEnd))};
        packagekit::TransactionReport report;
        unsigned finished = 0, hasError = 0;
        numbers >> finished >> report.exit >> hasError >> report.errorCode;
        report.finished = finished != 0;
        report.hasError = hasError != 0;
        report.errorDetails = std::string(end.substr(std::min(lineEnd + 1, end.size())));
        report.packages = chosen;
        const packagekit::Outcome outcome = packagekit::outcomeOf(report);
        using Kind = packagekit::Outcome::Kind;
        if (outcome.kind == Kind::ok &&
            (!report.finished || report.hasError || outcome.packages != report.packages)) {
            fail("a transaction that did not succeed read as done", report.errorDetails);
        }
        if (outcome.kind != Kind::ok && !outcome.packages.empty()) {
            fail("packages reported for a transaction that did not succeed", outcome.reason);
        }
        if (outcome.kind == Kind::failed && outcome.reason.empty()) {
            fail("a failure without its reason", report.errorDetails);
        }
    }
    return 0;
}
