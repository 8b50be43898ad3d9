#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ferrow {

// Runs one external program and captures what it writes, never past a time-out. No shell is
// involved: the arguments reach the program as they are.
struct Shell {
    struct [[nodiscard]] Output {
        // The exit code; for a child ended by a signal the signal's number (15 after the time-out's
        // termination request); -1 when the program could not be started.
        std::int32_t status = -1;
        std::string out; // standard output, valid UTF-8: invalid sequences become U+FFFD
        std::string err; // standard error, the same; the start error's reason when status is -1

        bool succeeded() const { return status == 0; }
    };

    // Runs the program at the absolute path `executable` with `arguments` and waits for its end.
    // Once `timeout` seconds have passed the program is sent SIGTERM (SIGKILL if it ignores that
    // for a few seconds). Blocks the calling thread; safe to call from several threads at once.
    // Never throws.
    static Output run(const std::string& executable, const std::vector<std::string>& arguments,
                      double timeout);

    // The text as one single-quoted shell word: every apostrophe inside becomes '\'' so that the
    // shell reads the word back as exactly the text given.
    static std::string quote(std::string_view text);
};

} // namespace ferrow
