#pragma once

#include "host/shell/Shell.h"
#include "platform/Environment.h"
#include "support/TempDir.h"

#include <sys/stat.h>

#include <string>
#include <vector>

namespace ferrow::testsupport {

// A stand-in for an external program: a small shell script that records its arguments, prints a
// recorded answer and exits with a chosen status.
class FakeCommand {
public:
    FakeCommand(const TempDir& dir, const std::string& name, const std::string& output,
                int status = 0)
        : path_(dir / name), log_(dir / (name + ".log")) {
        writeFile(path_ + ".out", output);
        writeFile(path_, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> " +
                             Shell::quote(log_) + "\nprintf -- '--\\n' >> " + Shell::quote(log_) +
                             "\ncat " + Shell::quote(path_ + ".out") + "\nexit " +
                             std::to_string(status) + "\n");
        ::chmod(path_.c_str(), 0755);
    }

    const std::string& path() const { return path_; }

    // The argument lists of every call so far, in order.
    std::vector<std::vector<std::string>> calls() const {
        std::vector<std::vector<std::string>> calls;
        std::vector<std::string> current;
        const std::string text = readFile(log_); // empty before the first call
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            const std::string line = text.substr(start, end - start);
            start = end == std::string::npos ? text.size() : end + 1;
            if (line == "--") {
                calls.push_back(current);
                current.clear();
            } else {
                current.push_back(line);
            }
        }
        return calls;
    }

private:
    std::string path_;
    std::string log_;
};

// The current environment with one command of the table replaced.
inline platform::Environment withCommand(const std::string& name, const std::string& path) {
    platform::Environment environment = *platform::Environment::current();
    environment.commands[name] = path;
    return environment;
}

} // namespace ferrow::testsupport
