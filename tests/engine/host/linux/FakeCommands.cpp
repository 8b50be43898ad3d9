/*
 * Builds shell scripts that stand in for named commands. Each script appends its name and
 * arguments to calls.log in the fake folder and replies from rule folders under rules/. answer
 * adds a rule, calls reads the log back, and the constructor points the command table at the
 * scripts.
 */
#include "FakeCommands.h"

#include "host/shell/Shell.h"
#include "support/CallLog.h"

#include <cstdio>

#include <sys/stat.h>

namespace ferrow::testsupport {
namespace {

// Each log field ends in the \037 separator and each call in a newline, so arguments containing
// blanks stay whole. When no rule exists, the glob stays literal, fails the -f test, and the
// script falls through to exit 0.
std::string script(const std::string& dir, const std::string& name) {
    const std::string quotedDir = Shell::quote(dir);
    const std::string quotedName = Shell::quote(name);
    return "#!/bin/sh\n"
           "dir=" +
           quotedDir +
           "\n"
           "{ printf '%s\\037' " +
           quotedName +
           "; for a in \"$@\"; do printf '%s\\037' \"$a\"; done; printf '\\n'; } "
           ">>\"$dir/calls.log\"\n"
           "all=\"$*\"\n"
           "for rule in \"$dir\"/rules/" +
           name +
           ".*; do\n"
           "    [ -f \"$rule/pattern\" ] || continue\n"
           "    pattern=$(cat \"$rule/pattern\")\n"
           "    case \"$all\" in\n"
           "    $pattern) cat \"$rule/out\"; cat \"$rule/err\" >&2; exit \"$(cat "
           "\"$rule/status\")\";;\n"
           "    esac\n"
           "done\n"
           "exit 0\n";
}

} // namespace

FakeCommands::FakeCommands(const std::vector<std::string>& names) {
    platform::Environment environment = *platform::Environment::current();
    for (const std::string& name : names) {
        writeFile(path(name), script(dir_.path(), name));
        ::chmod(path(name).c_str(), 0755);
        environment.commands[name] = path(name);
    }
    scope_ = std::make_unique<platform::ScopedEnvironment>(std::move(environment));
}

void FakeCommands::answer(const std::string& name, const std::string& pattern,
                          const std::string& output, int status, const std::string& errorOutput) {
    char number[16];
    // One counter serves all names. It is zero-padded so the glob's sorted order matches the order
    // of answer calls, and rule 0002 is tried after 0001.
    std::snprintf(number, sizeof number, "%04d", ++rules_);
    const std::string rule = dir_ / ("rules/" + name + "." + number);
    writeFile(rule + "/pattern", pattern);
    writeFile(rule + "/out", output);
    writeFile(rule + "/err", errorOutput);
    writeFile(rule + "/status", std::to_string(status));
}

FakeCommands::Calls FakeCommands::calls() const {
    return readCallLog(dir_ / "calls.log");
}

} // namespace ferrow::testsupport
