#pragma once

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace ferrow {

// Runs a list of shell commands, or one program, once as the superuser behind a single password
// prompt.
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

    // Why no administrator run can be asked for here, in the words an offered action shows
    // instead (the environment's backend's answer: for the pkexec backend, pkexec not
    // installed); nothing when runs can be asked for. `run` and `runProgram` fail with it at
    // once, without reaching the backend.
    [[nodiscard]] static std::optional<std::string> unavailableReason();

    // Joins `commands` in order with " ; " (so the result is that of the last one) and runs them
    // with the environment's administrator backend, showing `prompt` with every double quote
    // turned into an apostrophe. Returns what the commands wrote to standard output. Throws
    // Failure: cancelled for a dismissed prompt; failed with the commands' error output, "The
    // command failed." when there is none, or "Could not build the admin script." when the
    // script cannot be handed to the shell. Commands that ran before a failing one are not
    // undone. Blocks while the prompt is shown and the commands run.
    static std::string run(const std::vector<std::string>& commands, const std::string& prompt);

    // What a program run as the superuser left: its standard output, whatever its end, and why
    // it did not succeed.
    struct ProgramRun {
        std::string output;
        std::optional<Failure> failure;
    };

    // Runs the program at the absolute path `program` with `arguments`, no shell in between, and
    // `input` as its standard input, with the environment's administrator backend and `prompt`
    // shown as `run` shows it. Never throws: a dismissed prompt gives the cancelled failure, a
    // program that does not end with 0 the failed one with its error output ("The command
    // failed." when there is none). Blocks while the prompt is shown and the program runs.
    static ProgramRun runProgram(const std::string& program,
                                 const std::vector<std::string>& arguments,
                                 const std::string& input, const std::string& prompt);
};

} // namespace ferrow
