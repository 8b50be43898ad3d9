/*
 * Checks and builds the command lines of the administrator helper. parse takes the verb, the
 * summary shown at the password prompt and the verb's own arguments, testing each against strict
 * rules, and gives either a Call or a refusal ending with the usage text. arguments() lays a Call
 * out again as verb, summary and arguments, so a Call that parse accepted parses back to the same
 * Call. summary() reduces free text toward the form isPlainSummary checks.
 */
#include "platform/admin/AdminHelperCall.h"

#include "platform/process/Utf8.h"

#include <algorithm>

namespace ferrow::platform::adminhelper {
namespace {

constexpr std::string_view ellipsis = "\u2026";
constexpr std::string_view serviceSuffix = ".service";

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

bool isLowerOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Where a cut at or before `limit` leaves whole UTF-8 characters.
std::size_t characterBoundary(std::string_view text, std::size_t limit) {
    std::size_t cut = std::min(limit, text.size());
    // Steps back over UTF-8 continuation bytes (10xxxxxx) so the cut lands on a character's first
    // byte; a cut at the very end needs no step. Example: a limit on the second byte of "é" moves
    // the cut to its first byte.
    while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) {
        --cut;
    }
    return cut;
}

// Only spaces are trimmed, since summary() has already turned control bytes into spaces; text made
// only of spaces gives empty.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string usage() {
    return "usage: brimvale-admin-helper remove SUMMARY < NUL-separated absolute paths\n"
           "       brimvale-admin-helper remove-package SUMMARY deb|flatpak NAME\n"
           "       brimvale-admin-helper switch-service SUMMARY on|off UNIT\n"
           "       brimvale-admin-helper run-tasks SUMMARY TASK...";
}

std::string quoted(std::string_view text) {
    return "\"" + replacingInvalidUtf8(text) + "\"";
}

// Every refusal is the reason, a newline and the whole usage text.
std::variant<Call, std::string> refused(const std::string& reason) {
    return reason + "\n" + usage();
}

} // namespace

std::string summary(std::string_view text) {
    std::string plain = replacingInvalidUtf8(text);
    std::replace_if(
        plain.begin(), plain.end(), [](char c) { return isControl(static_cast<unsigned char>(c)); },
        ' ');
    std::string out(trimmed(plain));
    if (out.size() > maximumSummaryBytes) {
        // The ellipsis is three bytes in UTF-8, so room is kept for it and the result stays within
        // maximumSummaryBytes; spaces left at the cut are trimmed before it is added.
        out.resize(characterBoundary(out, maximumSummaryBytes - ellipsis.size()));
        out = std::string(trimmed(out)) + std::string(ellipsis);
    }
    return out;
}

// Accepts only non-empty text within the limit, with no leading or trailing spaces, no invalid
// UTF-8 and no control bytes.
bool isPlainSummary(std::string_view text) {
    return !text.empty() && text.size() <= maximumSummaryBytes && trimmed(text) == text &&
           replacingInvalidUtf8(text) == text && std::none_of(text.begin(), text.end(), [](char c) {
               return isControl(static_cast<unsigned char>(c));
           });
}

// Example: "libc6:amd64" and "g++" pass; "Foo", "a" and "g++:" fail. The first colon splits the
// name, so "a:b:c" fails because its architecture holds a colon.
bool isDebianPackageName(std::string_view name) {
    const std::size_t colon = name.find(':');
    const std::string_view package = name.substr(0, colon);
    if (package.size() < 2 || !isLowerOrDigit(package.front()) ||
        !std::all_of(package.begin(), package.end(), [](char c) {
            return isLowerOrDigit(c) || c == '+' || c == '-' || c == '.';
        })) {
        return false;
    }
    if (colon == std::string_view::npos) {
        return true;
    }
    const std::string_view architecture = name.substr(colon + 1);
    return !architecture.empty() && isLowerOrDigit(architecture.front()) &&
           std::all_of(architecture.begin(), architecture.end(),
                       [](char c) { return isLowerOrDigit(c) || c == '-'; });
}

bool isFlatpakApplicationID(std::string_view id) {
    if (id.empty() || id.size() > 255) {
        return false;
    }
    int elements = 0;
    std::size_t start = 0;
    // The "<=" lets a trailing dot produce an empty last element, which fails. Example:
    // "org.example.App" passes with three elements, "org.example" has only two, "org..x.y" and
    // "a.b.c." have an empty element, and "org.2x.y" starts an element with a digit.
    while (start <= id.size()) {
        const std::size_t dot = std::min(id.find('.', start), id.size());
        const std::string_view element = id.substr(start, dot - start);
        if (element.empty() || isDigit(element.front()) ||
            !std::all_of(element.begin(), element.end(), [](char c) {
                return isAsciiLetter(c) || isDigit(c) || c == '_' || c == '-';
            })) {
            return false;
        }
        ++elements;
        start = dot + 1;
    }
    return elements >= 3;
}

bool isServiceUnitName(std::string_view name) {
    return name.size() > serviceSuffix.size() && name.size() <= 255 &&
           name.ends_with(serviceSuffix) && name.front() != '-' && name.front() != '.' &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return isAsciiLetter(c) || isDigit(c) || c == ':' || c == '-' || c == '_' ||
                      c == '.' || c == '\\';
           });
}

std::variant<Call, std::string> parse(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return refused("No verb given.");
    }
    const std::string& verb = arguments[0];
    Call call;
    // The remove verb takes nothing after its summary; its paths come on standard input, as the
    // usage says.
    std::size_t count = 0; // the arguments after the summary
    if (verb == removeVerb) {
        call.verb = Call::Verb::remove;
        count = 0;
    } else if (verb == removePackageVerb) {
        call.verb = Call::Verb::removePackage;
        count = 2;
    } else if (verb == switchServiceVerb) {
        call.verb = Call::Verb::switchService;
        count = 2;
    } else if (verb == runTasksVerb) {
        call.verb = Call::Verb::runTasks;
        count = arguments.size() > 2 ? arguments.size() - 2 : 1;
    } else {
        return refused("Unknown verb " + quoted(verb) + ".");
    }
    // The checks run in this order, so a call with several faults is refused for the first one:
    // verb, summary present, summary plain, a task for run-tasks, argument count, then the verb's
    // own rules.
    if (arguments.size() < 2) {
        return refused("The " + verb + " verb needs a summary for the password prompt.");
    }
    if (!isPlainSummary(arguments[1])) {
        return refused("The summary must be plain text of at most " +
                       std::to_string(maximumSummaryBytes) + " bytes.");
    }
    if (call.verb == Call::Verb::runTasks && arguments.size() == 2) {
        return refused("The " + verb + " verb needs at least one task.");
    }
    // Example: switch-service "Turn off" off foo.service is four arguments, two plus its count of
    // two, and passes.
    if (arguments.size() != 2 + count) {
        return refused("The " + verb + " verb takes " + std::to_string(count) +
                       (count == 1 ? " argument" : " arguments") + " after its summary.");
    }
    call.summary = arguments[1];
    call.arguments.assign(arguments.begin() + 2, arguments.end());
    // The count check above guarantees exactly two arguments for the two verbs that index them
    // here.
    switch (call.verb) {
    case Call::Verb::remove:
        break;
    case Call::Verb::removePackage: {
        const std::string& kind = call.arguments[0];
        const std::string& name = call.arguments[1];
        if (kind == debianPackage) {
            if (!isDebianPackageName(name)) {
                return refused(quoted(name) + " is no Debian package name.");
            }
        } else if (kind == flatpakApplication) {
            if (!isFlatpakApplicationID(name)) {
                return refused(quoted(name) + " is no Flatpak application ID.");
            }
        } else {
            return refused("Unknown kind of package " + quoted(kind) + " (deb or flatpak).");
        }
        break;
    }
    case Call::Verb::switchService:
        if (call.arguments[0] != switchOn && call.arguments[0] != switchOff) {
            return refused("A service is switched on or off, not " + quoted(call.arguments[0]) +
                           ".");
        }
        if (!isServiceUnitName(call.arguments[1])) {
            return refused(quoted(call.arguments[1]) + " is no service unit name.");
        }
        break;
    case Call::Verb::runTasks:
        for (const std::string& task : call.arguments) {
            // Each task must be one of taskIDs; a task named twice is not refused.
            if (std::find(taskIDs.begin(), taskIDs.end(), task) == taskIDs.end()) {
                return refused("Unknown maintenance task " + quoted(task) + ".");
            }
        }
        break;
    }
    return call;
}

std::vector<std::string> arguments(const Call& call) {
    std::string_view verb;
    switch (call.verb) {
    case Call::Verb::remove:
        verb = removeVerb;
        break;
    case Call::Verb::removePackage:
        verb = removePackageVerb;
        break;
    case Call::Verb::switchService:
        verb = switchServiceVerb;
        break;
    case Call::Verb::runTasks:
        verb = runTasksVerb;
        break;
    }
    std::vector<std::string> out{std::string(verb), call.summary};
    out.insert(out.end(), call.arguments.begin(), call.arguments.end());
    return out;
}

} // namespace ferrow::platform::adminhelper
