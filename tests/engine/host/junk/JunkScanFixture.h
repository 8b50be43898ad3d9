#pragma once

#include "JunkFixture.h"
#include "platform/Environment.h"
#include "platform/fs/PathChecks.h"
#include "support/TempDir.h"

#include "host/shell/Shell.h"

#include <sys/stat.h>

#include <string>
#include <vector>

namespace ferrow::testsupport {

// Keeps a whole junk scan or clean away from the machine for the rest of the test: the
// system-wide locations are read under a temporary folder standing for "/", and the simulator
// and Docker tools are the ones given (by default none at all).
class IsolatedJunk {
public:
    struct Tools {
        std::string xcrun;                        // empty: a path where nothing is
        std::vector<std::string> dockerLocations; // empty: Docker is not installed
    };

    IsolatedJunk() : IsolatedJunk(Tools{}) {}
    explicit IsolatedJunk(Tools tools) : scoped_(isolated(root_.path(), std::move(tools))) {}

    // Where the scan reads the absolute catalogue location `path` ("/Library/Caches").
    std::string system(const std::string& path) const { return root_.path() + path; }
    const std::string& root() const { return root_.path(); }

private:
    static platform::Environment isolated(const std::string& root, Tools tools) {
        platform::Environment environment = *platform::Environment::current();
        environment.systemLibraryRoot = root;
        environment.commands["xcrun"] = tools.xcrun.empty() ? root + "/no-xcrun" : tools.xcrun;
        environment.dockerLocations = std::move(tools.dockerLocations);
        return environment;
    }

    TempDir root_;
    platform::ScopedEnvironment scoped_;
};

// An executable shell script that logs each call's arguments (one call a line) beside itself.
class FakeTool {
public:
    FakeTool(const std::string& path, const std::string& body) : path_(path), log_(path + ".log") {
        writeFile(path_, "#!/bin/sh\nprintf '%s\\n' \"$*\" >> " + Shell::quote(log_) + "\n" + body);
        ::chmod(path_.c_str(), 0755);
    }
    const std::string& path() const { return path_; }
    // The arguments of every call so far, each call's joined with blanks.
    std::vector<std::string> calls() const {
        std::vector<std::string> lines;
        const std::string text = paths::exists(log_) ? readFile(log_) : std::string();
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = text.find('\n', start);
            lines.push_back(text.substr(start, end - start));
            start = end == std::string::npos ? text.size() : end + 1;
        }
        return lines;
    }

private:
    std::string path_;
    std::string log_;
};

// The Docker tool: reports 2 GB reclaimable (and volumes, which never count), and ends each prune
// with the status given, writing "<command> failed" to its error output when that is not 0.
inline FakeTool fakeDocker(const std::string& path, int systemPrune = 0, int builderPrune = 0) {
    const auto prune = [](const char* command, int status) {
        std::string line = std::string("  \"") + command + " prune\") ";
        if (status != 0) {
            line += "printf '  " + std::string(command) + " failed\\n\\n' >&2; ";
        }
        return line + "exit " + std::to_string(status) + " ;;\n";
    };
    return FakeTool(path,
                    "case \"$1 $2\" in\n"
                    "  \"system df\") printf 'Images\\t2GB (40%)\\nLocal Volumes\\t9GB\\n' ;;\n" +
                        prune("system", systemPrune) + prune("builder", builderPrune) + "esac\n");
}

// The simulator tool: lists `listing` and deletes the simulators named in `known` (removing
// their folders in `devices`); any other identifier is refused as the real tool refuses it.
inline FakeTool fakeXcrun(const std::string& path, const std::string& listing,
                          const std::vector<std::string>& known, const std::string& devices) {
    writeFile(path + ".json", listing);
    std::string knownPattern = "''";
    for (const auto& udid : known) {
        knownPattern += "|" + udid;
    }
    return FakeTool(path, "case \"$2\" in\n"
                          "  list) cat " +
                              Shell::quote(path + ".json") +
                              " ;;\n"
                              "  delete) case \"$3\" in\n"
                              "    " +
                              knownPattern + ") rm -rf " + Shell::quote(devices) +
                              "/\"$3\"; exit 0 ;;\n"
                              "    *) printf 'Invalid device: %s\\n' \"$3\" >&2; exit 161 ;;\n"
                              "  esac ;;\n"
                              "esac\n");
}

} // namespace ferrow::testsupport
