// The administrator helper's command line, the first thing it reads as the superuser: the input's
// NUL-separated pieces are the arguments. A call it takes must be one of its verbs with exactly
// the arguments it knows: a plain summary, a valid package name or unit name, tasks of its own
// table; and writing that call out again gives back the same arguments.
#include "platform/admin/AdminHelperCall.h"
#include "support/FuzzInput.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

namespace {

namespace adminhelper = ferrow::platform::adminhelper;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

bool knownArguments(const adminhelper::Call& call) {
    const std::vector<std::string>& arguments = call.arguments;
    switch (call.verb) {
    case adminhelper::Call::Verb::remove:
        return arguments.empty();
    case adminhelper::Call::Verb::removePackage:
        return arguments.size() == 2 && ((arguments[0] == adminhelper::debianPackage &&
                                          adminhelper::isDebianPackageName(arguments[1])) ||
                                         (arguments[0] == adminhelper::flatpakApplication &&
                                          adminhelper::isFlatpakApplicationID(arguments[1])));
    case adminhelper::Call::Verb::switchService:
        return arguments.size() == 2 &&
               (arguments[0] == adminhelper::switchOn || arguments[0] == adminhelper::switchOff) &&
               adminhelper::isServiceUnitName(arguments[1]);
    case adminhelper::Call::Verb::runTasks:
        return !arguments.empty() && std::ranges::all_of(arguments, [](const std::string& task) {
            return std::ranges::find(adminhelper::taskIDs, task) != adminhelper::taskIDs.end();
        });
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::text(data, size);
    std::vector<std::string> arguments;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        arguments.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    const auto parsed = adminhelper::parse(arguments);
    if (const auto* refusal = std::get_if<std::string>(&parsed)) {
        if (refusal->empty()) {
            fail("a refusal without its reason");
        }
        return 0;
    }
    const auto& call = std::get<adminhelper::Call>(parsed);
    if (!adminhelper::isPlainSummary(call.summary)) {
        fail("a call taken with a summary that is not plain");
    }
    if (!knownArguments(call)) {
        fail("a call taken with arguments outside its verb's list");
    }
    if (adminhelper::arguments(call) != arguments) {
        fail("the call written out again differs from its arguments");
    }
    return 0;
}
