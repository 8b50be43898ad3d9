#include "platform/admin/AdminRemovalProtocol.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ferrow::platform::adminremoval {
namespace {

using namespace std::string_literals;

TEST(AdminRemovalProtocol, EscapingKeepsEveryByteAndNoLineBreak) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/var/log/syslog.1", "/var/log/syslog.1"},
        {"/a b/it's \"q\"", "/a b/it's \"q\""},
        {"/back\\slash", "/back\\\\slash"},
        {"/x\nok\t/etc", "/x\\nok\\t/etc"},
        {"/cr\r/bell\a/del\x7f", "/cr\\x0d/bell\\x07/del\\x7f"},
        {"/caf\xc3\xa9/\xff\xfe", "/caf\xc3\xa9/\xff\xfe"}, // other bytes as they are
        {"\\x41", "\\\\x41"},
        {"", ""},
    };
    for (const auto& [text, escapedText] : cases) {
        SCOPED_TRACE(escapedText);
        EXPECT_EQ(escaped(text), escapedText);
        EXPECT_EQ(unescaped(escapedText), text);
        EXPECT_EQ(escapedText.find_first_of("\n\t\r"s + '\0'), std::string::npos);
    }
    // Escapes that escaping never writes, and raw control bytes.
    for (const std::string& bad :
         {"/end\\"s, "/\\q"s, "/\\x4"s, "/\\x4g"s, "/\\x41"s, "/\\x09"s, "/\\x0a"s, "/\\x5c"s,
          "/raw\ttab"s, "/raw\nfeed"s, "/raw\x01"s}) {
        EXPECT_EQ(unescaped(bad), std::nullopt) << bad;
    }
}

TEST(AdminRemovalProtocol, AnswersAreReadLineByLineAndOddLinesLeftOut) {
    const std::vector<Result> answers{
        {"/var/log/a.1", std::nullopt},
        {"/var/log/x\nok\t/etc/passwd", std::nullopt},
        {"/var/log/b.1", "Too many levels of symbolic links"},
        {"/var/log/tab\there", "Reason with\nline feed", FailureKind::permission}};
    std::string output;
    for (const Result& answer : answers) {
        output += line(answer);
    }
    EXPECT_EQ(line(answers[1]), "ok\t/var/log/x\\nok\\t/etc/passwd\n");
    EXPECT_EQ(line(answers[2]), "failed\t/var/log/b.1\tother\tToo many levels of symbolic links\n");
    EXPECT_EQ(line(answers[3]),
              "failed\t/var/log/tab\\there\tpermission\tReason with\\nline feed\n");
    EXPECT_EQ(results(output), answers);

    const std::string odd = "ok\t/var/log/a.1\textra\n"       // an ok with a reason
                            "failed\t/var/log/b.1\n"          // a failure without one
                            "gone\t/var/log/c.1\n"            // no such answer
                            "ok\t/var/log/\\q\n"              // an escape never written
                            "\n"                              // nothing
                            "ok\t/var/log/d.1\n"              // fine
                            "ok\t/var/log/cut short, no end"; // the run ended mid-line
    EXPECT_EQ(results(odd), (std::vector<Result>{{"/var/log/d.1", std::nullopt}}));
}

TEST(AdminRemovalProtocol, AFailureTellsItsKind) {
    // Every kind is written as its raw value and read back as itself.
    for (const FailureKind kind :
         {FailureKind::missing, FailureKind::permission, FailureKind::busy,
          FailureKind::crossesDevice, FailureKind::needsAdministrator, FailureKind::refused,
          FailureKind::occupied, FailureKind::toolMissing, FailureKind::toolFailed,
          FailureKind::other}) {
        const Result answer{"/var/log/a.1", "It stayed.", kind};
        EXPECT_EQ(results(line(answer)), std::vector<Result>{answer}) << rawValue(kind);
    }
    // A failure without a kind is of another kind; one with a kind never written is left out.
    EXPECT_EQ(results("failed\t/var/log/b.1\tBusy\n"
                      "failed\t/var/log/c.1\tlost\tGone\n"
                      "failed\t/var/log/d.1\tPermission\tGone\n"),
              (std::vector<Result>{{"/var/log/b.1", "Busy", FailureKind::other}}));
}

TEST(AdminRemovalProtocol, InputEndsEveryPathWithANulByte) {
    const std::vector<std::string> given{"/var/log/a b", "/var/log/x\ny", ""};
    const std::string text = input(given);
    EXPECT_EQ(text, "/var/log/a b\0/var/log/x\ny\0\0"s);
    EXPECT_EQ(paths(text), given);
    EXPECT_EQ(paths(""), std::vector<std::string>{});
    // A path that may have been cut short is never read as a whole one.
    EXPECT_EQ(paths("/var/log/a\0/var/log/b"s), std::nullopt);
}

} // namespace
} // namespace ferrow::platform::adminremoval
