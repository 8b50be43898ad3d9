/*
 * Writes a shell script that logs each call to calls.log and answers from files named after the
 * verb, then registers it as the launchctl command in the environment. answer() writes the .out,
 * .err and .status files that later calls replay. calls() reads the log back as one argument list
 * per call. print-disabled is renamed by its second argument to disabled-system or disabled-user,
 * so the two domains can be given different answers.
 */
#include "FakeLaunchctl.h"

#include <sys/stat.h>

namespace ferrow::testsupport {
namespace {

// Arguments are logged separated by the unit separator, one call a line.
constexpr char script[] = R"sh(#!/bin/sh
dir=$(dirname "$0")
{ for argument in "$@"; do printf '%s\037' "$argument"; done; printf '\n'; } >>"$dir/calls.log"
verb=$1
if [ "$verb" = print-disabled ]; then
    if [ "$2" = system ]; then verb=disabled-system; else verb=disabled-user; fi
fi
[ -f "$dir/$verb.out" ] && cat "$dir/$verb.out"
[ -f "$dir/$verb.err" ] && cat "$dir/$verb.err" >&2
[ -f "$dir/$verb.status" ] && exit "$(cat "$dir/$verb.status")"
exit 0
)sh";

} // namespace

// scope_ keeps the changed command table installed while this object lives.
FakeLaunchctl::FakeLaunchctl() : path_(dir_ / "launchctl") {
    writeFile(path_, script);
    ::chmod(path_.c_str(), 0755);
    platform::Environment environment = *platform::Environment::current();
    environment.commands["launchctl"] = path_;
    scope_ = std::make_unique<platform::ScopedEnvironment>(std::move(environment));
}

void FakeLaunchctl::answer(const std::string& verb, const std::string& output, int status,
                           const std::string& errorOutput) {
    writeFile(dir_ / (verb + ".out"), output);
    writeFile(dir_ / (verb + ".err"), errorOutput);
    writeFile(dir_ / (verb + ".status"), std::to_string(status));
}

std::vector<std::vector<std::string>> FakeLaunchctl::calls() const {
    std::vector<std::vector<std::string>> calls;
    const std::string log = dir_ / "calls.log";
    struct stat status {};
    // If nothing has been called yet there is no log, and the result is no calls.
    if (::stat(log.c_str(), &status) != 0) {
        return calls;
    }
    const std::string text = readFile(log);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        std::vector<std::string> arguments;
        std::size_t field = start;
        // Every argument ends with a \037 separator, so each separator found before the line's end
        // closes one argument. A line with no separators gives an empty list.
        for (std::size_t sep; (sep = text.find('\037', field)) < end; field = sep + 1) {
            arguments.push_back(text.substr(field, sep - field));
        }
        calls.push_back(std::move(arguments));
        // A last line with no newline (find gives npos) ends the loop.
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return calls;
}

} // namespace ferrow::testsupport
