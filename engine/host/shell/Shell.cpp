/*
 * Runs a child process and makes its captured output valid UTF-8, and builds single-quoted shell
 * words that the shell reads back unchanged.
 */
#include "host/shell/Shell.h"

#include "platform/process/ChildProcess.h"
#include "platform/process/Utf8.h"

namespace ferrow {

Shell::Output Shell::run(const std::string& executable, const std::vector<std::string>& arguments,
                         double timeout) {
    const platform::ChildResult child = platform::runChild(executable, arguments, timeout);
    return Output{child.status, platform::replacingInvalidUtf8(child.out),
                  platform::replacingInvalidUtf8(child.err)};
}

std::string Shell::quote(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    for (const char c : text) {
        if (c == '\'') {
            // Closes the quote, adds an escaped apostrophe and reopens it, so it's becomes
            // 'it'\''s'.
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    quoted += '\'';
    return quoted;
}

} // namespace ferrow
