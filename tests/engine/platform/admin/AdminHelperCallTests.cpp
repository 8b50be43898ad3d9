// The administrator helper's command line: what the helper takes as the superuser, and the
// summaries the engine makes for the password prompt.
#include "platform/admin/AdminHelperCall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ferrow::platform::adminhelper {
namespace {

using Args = std::vector<std::string>;
using Verb = Call::Verb;

// The verbs take these fixed arguments: remove takes only a summary, remove-package takes a kind
// and a name, switch-service takes on or off and a unit, and run-tasks takes one or more task
// names. Summaries may hold non-ASCII text, and unit names may hold systemd's \x2d escape.
TEST(AdminHelperCall, TakesEachVerbWithItsFixedArguments) {
    const std::vector<std::pair<Args, Call>> cases{
        {{"remove", "Remove 209 system files (1.3 GB)"},
         {Verb::remove, "Remove 209 system files (1.3 GB)", {}}},
        {{"remove-package", "Remove Hello", "deb", "hello"},
         {Verb::removePackage, "Remove Hello", {"deb", "hello"}}},
        {{"remove-package", "Remove GIMP", "deb", "libgimp2.0:amd64"},
         {Verb::removePackage, "Remove GIMP", {"deb", "libgimp2.0:amd64"}}},
        {{"remove-package", "Remove Paint", "flatpak", "org.example.Paint_2-x"},
         {Verb::removePackage, "Remove Paint", {"flatpak", "org.example.Paint_2-x"}}},
        {{"switch-service", "Switch off CUPS", "off", "cups.service"},
         {Verb::switchService, "Switch off CUPS", {"off", "cups.service"}}},
        {{"switch-service", "Switch on", "on", "systemd-fsck\\x2droot.service"},
         {Verb::switchService, "Switch on", {"on", "systemd-fsck\\x2droot.service"}}},
        {{"run-tasks", "Flush DNS cache", "dns", "purge"},
         {Verb::runTasks, "Flush DNS cache", {"dns", "purge"}}},
        {{"remove", "Entferne 3 Systemdateien (1,2 GB) \u2026"},
         {Verb::remove, "Entferne 3 Systemdateien (1,2 GB) \u2026", {}}},
    };
    for (const auto& [arguments, expected] : cases) {
        SCOPED_TRACE(arguments[0] + " " + arguments.back());
        const auto parsed = parse(arguments);
        // If parse refuses instead, its reason is printed and this case stops.
        ASSERT_TRUE(std::holds_alternative<Call>(parsed)) << std::get<std::string>(parsed);
        EXPECT_EQ(std::get<Call>(parsed), expected);
        // The call is turned back into the exact argument list, so parse and arguments round-trip.
        EXPECT_EQ(adminhelper::arguments(expected), arguments);
    }
}

// Anything else is refused as a whole, saying why: no verb or option of its own, no name a tool
// could read as an option or a path, no summary that could pass for more than one line.
TEST(AdminHelperCall, RefusesAnythingElseSayingWhy) {
    // A summary of exactly maximumSummaryBytes bytes is accepted (see the last check), and one
    // byte more is refused.
    const std::string longest(maximumSummaryBytes, 'x');
    // Every bad summary is refused with the same wording: an empty one, or one with a line break,
    // an escape byte, a leading space, invalid UTF-8 or too many bytes. Package, application and
    // unit names that start with a dash, hold a path step or break the naming rules are refused
    // too.
    const std::vector<std::pair<Args, std::string>> cases{
        {{}, "No verb given."},
        {{"run", "Run"}, "Unknown verb \"run\"."},
        {{"--remove", "Remove"}, "Unknown verb \"--remove\"."},
        {{"remove"}, "The remove verb needs a summary for the password prompt."},
        {{"remove", ""}, "The summary must be plain text"},
        {{"remove", "Remove\nAll is fine"}, "The summary must be plain text"},
        {{"remove", "Remove\x1b[2J"}, "The summary must be plain text"},
        {{"remove", " Remove"}, "The summary must be plain text"},
        {{"remove", "Remove \xff"}, "The summary must be plain text"},
        {{"remove", longest + "x"}, "The summary must be plain text"},
        {{"remove", "Remove", "/etc"}, "The remove verb takes 0 arguments after its summary."},
        {{"remove-package", "Remove", "deb"}, "takes 2 arguments"},
        {{"remove-package", "Remove", "rpm", "hello"}, "Unknown kind of package \"rpm\""},
        {{"remove-package", "Remove", "deb", "-oAPT::x=y"}, "is no Debian package name."},
        {{"remove-package", "Remove", "deb", "Hello"}, "is no Debian package name."},
        {{"remove-package", "Remove", "deb", "h"}, "is no Debian package name."},
        {{"remove-package", "Remove", "deb", "hello;rm"}, "is no Debian package name."},
        {{"remove-package", "Remove", "deb", "hello:"}, "is no Debian package name."},
        {{"remove-package", "Remove", "deb", "../hello"}, "is no Debian package name."},
        {{"remove-package", "Remove", "flatpak", "--system"}, "is no Flatpak application ID."},
        {{"remove-package", "Remove", "flatpak", "org.example"}, "is no Flatpak application ID."},
        {{"remove-package", "Remove", "flatpak", "org.1x.App"}, "is no Flatpak application ID."},
        {{"remove-package", "Remove", "flatpak", "org..App"}, "is no Flatpak application ID."},
        {{"remove-package", "Remove", "flatpak", "org.x.App/../y"},
         "is no Flatpak application ID."},
        {{"switch-service", "Switch", "enable", "cups.service"}, "not \"enable\"."},
        {{"switch-service", "Switch", "on", "cups"}, "is no service unit name."},
        {{"switch-service", "Switch", "on", "getty@tty1.service"}, "is no service unit name."},
        {{"switch-service", "Switch", "on", "../../x.service"}, "is no service unit name."},
        {{"switch-service", "Switch", "on", "--root=/.service"}, "is no service unit name."},
        {{"run-tasks", "Run"}, "The run-tasks verb needs at least one task."},
        {{"run-tasks", "Run", "dns", "rm"}, "Unknown maintenance task \"rm\"."},
    };
    for (const auto& [arguments, reason] : cases) {
        std::string shown;
        for (const std::string& argument : arguments) {
            shown += argument + " ";
        }
        SCOPED_TRACE(shown);
        const auto parsed = parse(arguments);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
        const std::string& refusal = std::get<std::string>(parsed);
        // Only a key phrase of each reason is matched, so wording around it may change without
        // breaking the test.
        EXPECT_NE(refusal.find(reason), std::string::npos) << refusal;
        // Every refusal also carries the helper's usage line.
        EXPECT_NE(refusal.find("usage: brimvale-admin-helper"), std::string::npos);
    }
    EXPECT_TRUE(std::holds_alternative<Call>(parse({"remove", longest})));
}

// Whatever the engine puts in a prompt becomes a summary the helper takes.
TEST(AdminHelperCall, AnyTextBecomesASummaryTheHelperTakes) {
    // Cut short inside a two-byte character: the character goes whole.
    const std::string cut = std::string(maximumSummaryBytes - 4, 'a') + "\u00e9\u00e9bbb";
    // Traced results: the tab, the newline and the outer spaces collapse to single spaces and are
    // trimmed. The dangling byte \xc3 becomes U+FFFD. ESC becomes a space beside the existing one,
    // giving two. For the cut case, the three-byte ellipsis leaves maximumSummaryBytes - 3 bytes
    // for text. The a's fill all but one of them, so the first é would be split and is dropped
    // whole, and the result is one byte under the limit.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Remove 209 system files (1.3 GB)", "Remove 209 system files (1.3 GB)"},
        {"  Remove\tthe\nfile  ", "Remove the file"},
        {"Remove caf\xc3", "Remove caf\ufffd"},
        {"Remove \x1b[31mred", "Remove  [31mred"},
        {cut, std::string(maximumSummaryBytes - 4, 'a') + "\u2026"},
        {std::string(maximumSummaryBytes, 'z'), std::string(maximumSummaryBytes, 'z')},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const std::string made = summary(text);
        EXPECT_EQ(made, expected);
        // Each made summary must pass the same plain-text check and size limit that parse applies,
        // so the helper never refuses a summary the engine built.
        EXPECT_TRUE(isPlainSummary(made));
        EXPECT_LE(made.size(), maximumSummaryBytes);
    }
}

} // namespace
} // namespace ferrow::platform::adminhelper
