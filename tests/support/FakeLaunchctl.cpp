/*
 * Answers launchctl calls with a shell script kept in a private temporary folder. The script
 * appends each call's arguments to calls.log there and replies from the "<verb>.out", "<verb>.err"
 * and "<verb>.status" files that answer writes, with no output and status 0 for a verb never
 * answered.
 */
#include "support/FakeLaunchctl.h"

#include "support/CallLog.h"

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

// dir_ is declared before path_, so the folder exists when path_ is built from it; scope_ is
// declared last, so it goes first and the environment's earlier command is back before the folder
// is removed.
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
    // All three files are rewritten, so a new answer clears an earlier answer's error output and
    // status; the status is stored as text for the script's exit.
    writeFile(dir_ / (verb + ".status"), std::to_string(status));
}

std::vector<std::vector<std::string>> FakeLaunchctl::calls() const {
    return readCallLog(dir_ / "calls.log");
}

} // namespace ferrow::testsupport
