// A simulated removal ("apt-get -s remove <package>"), which decides whether the package manager
// may remove a package behind the administrator prompt. Parts: the package asked for (when the
// input has two parts), then the simulation's text. The plan must account for every package the
// text's "Remv" and "Purg" lines name: none may go missing, whatever its architecture or spelling,
// or the removal would take more than the user confirmed.
#include "host/apps/linux/LinuxApps.h"
#include "support/FuzzInput.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The next run of non-blanks of `text`, taken off it.
std::string_view nextWord(std::string_view& text) {
    std::size_t begin = 0;
    while (begin < text.size() && isBlank(text[begin])) {
        ++begin;
    }
    std::size_t end = begin;
    while (end < text.size() && !isBlank(text[end])) {
        ++end;
    }
    const std::string_view word = text.substr(begin, end - begin);
    text.remove_prefix(end);
    return word;
}

// The packages of the removal lines, each once.
std::set<std::string> removalsNamed(std::string_view text) {
    std::set<std::string> named;
    while (!text.empty()) {
        const auto end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::string_view action = nextWord(line);
        if (action == "Remv" || action == "Purg") {
            named.emplace(nextWord(line));
        }
    }
    return named;
}

std::string_view withoutArchitecture(std::string_view name) {
    return name.substr(0, name.find(':'));
}

[[noreturn]] void fail(const char* what, const std::string& name) {
    std::fprintf(stderr, "%s: '%s'\n", what, name.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::parts(fuzz::text(data, size), 2);
    const std::string_view package = parts.size() > 1 ? parts[0] : "imgview";
    const std::string_view simulation = parts.back();
    const auto plan = ferrow::linuxapps::parseRemovalPlan(simulation, package);

    const std::set<std::string> named = removalsNamed(simulation);
    if (std::set<std::string>(plan.installed.begin(), plan.installed.end()).size() !=
        plan.installed.size()) {
        fail("an installation is listed twice", plan.installed.front());
    }
    const std::set<std::string> others(plan.alsoRemoved.begin(), plan.alsoRemoved.end());
    if (others.size() != plan.alsoRemoved.size()) {
        fail("a package is listed twice", plan.alsoRemoved.front());
    }
    if (others.size() + (plan.removesPackage ? 1 : 0) != named.size()) {
        fail("the plan counts other removals than the text names", std::string(package));
    }
    std::size_t itself = 0;
    for (const std::string& name : named) {
        if (others.contains(name)) {
            continue;
        }
        if (!plan.removesPackage || withoutArchitecture(name) != withoutArchitecture(package) ||
            ++itself > 1) {
            fail("a removal went missing", name);
        }
    }
    for (const std::string& name : others) {
        if (!named.contains(name)) {
            fail("the plan removes a package the text does not name", name);
        }
    }
    return 0;
}
