/*
 * Turns a fake program's log into one argument list per line.
 */
#include "support/CallLog.h"

#include "support/TempDir.h"

#include <sys/stat.h>

namespace ferrow::testsupport {

std::vector<std::vector<std::string>> readCallLog(const std::string& log) {
    std::vector<std::vector<std::string>> calls;
    struct stat status {};
    // A missing log means the program never ran, so no calls are returned.
    if (::stat(log.c_str(), &status) != 0) {
        return calls;
    }
    const std::string text = readFile(log);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        std::vector<std::string> arguments;
        std::size_t field = start;
        // Only text followed by a separator becomes an argument: "a\037b\037\n" gives ["a", "b"],
        // and a line with no separator gives an empty list. On an unterminated last line `end` is
        // npos, so every separator there still counts.
        for (std::size_t sep; (sep = text.find('\037', field)) < end; field = sep + 1) {
            arguments.push_back(text.substr(field, sep - field));
        }
        calls.push_back(std::move(arguments));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return calls;
}

} // namespace ferrow::testsupport
