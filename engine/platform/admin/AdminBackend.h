#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ferrow::platform {

// How one administrator run ended.
struct [[nodiscard]] AdminOutcome {
    enum class Kind { ok, cancelled, failed };

    Kind kind = Kind::ok;
    // ok: what the script wrote to standard output; failed: the reason, which may be empty.
    std::string text;

    static AdminOutcome ok(std::string output) { return {Kind::ok, std::move(output)}; }
    static AdminOutcome cancelled() { return {Kind::cancelled, {}}; }
    static AdminOutcome failed(std::string reason) { return {Kind::failed, std::move(reason)}; }
};

// How one administrator run of a program ended. Unlike a script's, the program's standard output
// is kept whatever its end, so that a program that reports item by item can be read also when it
// failed part-way.
struct [[nodiscard]] AdminProgramOutcome {
    AdminOutcome::Kind kind = AdminOutcome::Kind::ok;
    // What the program wrote to standard output (empty when it never ran).
    std::string output;
    // failed: the program's error output or the reason it could not run; may be empty.
    std::string reason;
};

// Runs work as the superuser behind the system's password prompt. The engine reaches it through
// `Environment::adminBackend`; when that is empty, the pkexec backend is used.
class AdminBackend {
public:
    virtual ~AdminBackend() = default;

    // Why no run can be asked for here (the prompt's program is not installed, say), as the text
    // shown where an administrator action would be offered; nothing when runs can be asked for.
    // Cheap: asked while building what the screens offer.
    [[nodiscard]] virtual std::optional<std::string> unavailableReason() const {
        return std::nullopt;
    }

    // Shows the password prompt (with `prompt` where the platform can show a text) and, once the
    // user has authenticated, runs `script` with /bin/sh as the superuser. The script's exit
    // status decides between ok (0) and failed (anything else, with its error output); a
    // dismissed prompt is cancelled. Blocks until the script has ended.
    virtual AdminOutcome run(const std::string& script, const std::string& prompt) = 0;

    // Shows the password prompt and runs the program at the absolute path `program` with
    // `arguments` as the superuser, no shell in between, with `input` as its standard input. Its
    // exit status decides between ok (0) and failed (anything else, with its error output); a
    // dismissed prompt is cancelled and runs nothing. Blocks until the program has ended.
    virtual AdminProgramOutcome runProgram(const std::string& program,
                                           const std::vector<std::string>& arguments,
                                           const std::string& input, const std::string& prompt) = 0;
};

} // namespace ferrow::platform
