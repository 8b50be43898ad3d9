#pragma once

#include <exception>
#include <string>
#include <vector>

namespace ferrow {

// Runs a list of shell commands once as the superuser, behind a single password prompt.
struct AdminRunner {
    // Why an administrator run did not succeed. `description()` is the text outcomes and screens
    // show.
    class Failure : public std::exception {
    public:
        enum class Kind { failed, cancelled };

        // The run failed; the description is `message` itself.
        static Failure failed(std::string message);
        // The user dismissed the password prompt.
        static Failure cancelled();

        Kind kind() const { return kind_; }
        const std::string& description() const { return description_; }
        const char* what() const noexcept override { return description_.c_str(); }

    private:
        Failure(Kind kind, std::string description);

        Kind kind_;
        std::string description_;
    };

    // Joins `commands` in order with " ; " (so the result is that of the last one) and runs them
    // with the environment's administrator backend, showing `prompt` with every double quote
    // turned into an apostrophe. Returns what the commands wrote to standard output. Throws
    // Failure: cancelled for a dismissed prompt; failed with the commands' error output, "The
    // command failed." when there is none, or "Could not build the admin script." when the
    // script cannot be handed to the shell. Commands that ran before a failing one are not
    // undone. Blocks while the prompt is shown and the commands run.
    static std::string run(const std::vector<std::string>& commands, const std::string& prompt);
};

} // namespace ferrow
