#pragma once

#include <string>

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

// Runs a shell script as the superuser behind the system's password prompt. The engine reaches
// it through `Environment::adminBackend`; when that is empty, the pkexec backend is used.
class AdminBackend {
public:
    virtual ~AdminBackend() = default;

    // Shows the password prompt (with `prompt` where the platform can show a text) and, once the
    // user has authenticated, runs `script` with /bin/sh as the superuser. The script's exit
    // status decides between ok (0) and failed (anything else, with its error output); a
    // dismissed prompt is cancelled. Blocks until the script has ended.
    virtual AdminOutcome run(const std::string& script, const std::string& prompt) = 0;
};

} // namespace ferrow::platform
