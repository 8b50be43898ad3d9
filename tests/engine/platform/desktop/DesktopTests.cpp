/*
 * Tests fileUri's percent-encoding, how revealInFileManager falls back to the xdg-open command
 * when the given bus address cannot be reached, and openSettingsPane's refusal. The RevealFallback
 * fixture swaps the opener command between calls. The openers leave marks in a temporary folder,
 * and since an opener may keep running after the call returns, the test polls for those marks.
 */
#include "platform/desktop/Desktop.h"

#include "platform/Environment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace ferrow::platform {
namespace {

using testsupport::TempDir;

// Letters, dots and slashes pass unchanged. Space, #, %, ?, quotes, ;, $, parentheses and each
// byte of a multibyte or invalid sequence become %XX with uppercase hex, one escape per byte: the
// two bytes of é give %C3%A9.
TEST(FileUri, EncodesEveryByteOutsideThePlainSet) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/home/al/notes.txt", "file:///home/al/notes.txt"},
        {"/home/al/My File #1%?.txt", "file:///home/al/My%20File%20%231%25%3F.txt"},
        {"/tmp/caf\xC3\xA9/\xFF", "file:///tmp/caf%C3%A9/%FF"},
        {"/a/'quoted';$(x)", "file:///a/%27quoted%27%3B%24%28x%29"},
    };
    for (const auto& [path, uri] : cases) {
        EXPECT_EQ(fileUri(path), uri) << path;
    }
}

// Without a file manager on the bus the folder is opened with the "xdg-open" command.
class RevealFallback : public ::testing::Test {
protected:
    void useOpener(const std::string& program) {
        // The old scope ends before the copy is taken, so scopes never overlap and each new one is
        // built on the environment beneath the fixture.
        scoped_.reset();
        Environment environment = *Environment::current();
        environment.commands["xdg-open"] = program;
        scoped_ = std::make_unique<ScopedEnvironment>(std::move(environment));
    }

    // A socket path that does not exist, so no file manager can answer and the fallback is always
    // taken.
    static constexpr const char* noBus = "unix:path=/nonexistent/brimvale-test-bus";
    TempDir root;

private:
    std::unique_ptr<ScopedEnvironment> scoped_;
};

TEST_F(RevealFallback, OpensTheItemsFolderWhenNoFileManagerAnswers) {
    const std::string opener = root / "xdg-open";
    const std::string record = root / "opened";
    // The opener writes to a .part file and then renames it, so the poll below never reads a
    // half-written record.
    testsupport::writeFile(opener, "#!/bin/sh\nprintf '%s|' \"$@\" > '" + record + ".part'\nmv '" +
                                       record + ".part' '" + record + "'\n");
    ::chmod(opener.c_str(), 0755);
    useOpener(opener);

    EXPECT_EQ(revealInFileManager(root / "My Folder/a file.txt", noBus),
              RevealOutcome::openedFolder);
    std::string opened;
    // Polls up to 400 times at 5 ms, about two seconds, because the opener finishes on its own
    // schedule.
    for (int i = 0; i < 400 && opened.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        opened = testsupport::readFile(record);
    }
    // The opener received a single argument: the URI of the item's parent folder, not of the item.
    EXPECT_EQ(opened, fileUri(root / "My Folder") + "|");
}

// The opener's answer decides: missing, or ending in failure (nothing on the desktop opens
// folders), is a failure; one still running when its answer is due has opened something and is
// left running.
TEST_F(RevealFallback, FailsWhenTheOpenerIsMissingOrFindsNothingToOpenWith) {
    // In the last case the opener is still sleeping when its answer is due, so the call reports
    // openedFolder without waiting six seconds.
    const std::string gone = root / "gone";
    const std::string stays = root / "stays";
    struct Case {
        std::string script; // "" for no opener at all
        RevealOutcome outcome;
    };
    const Case cases[] = {
        {"", RevealOutcome::failed},
        {"echo 'no method available' >&2; exit 3", RevealOutcome::failed},
        {"exit 0", RevealOutcome::openedFolder},
        {"touch '" + stays + "'; sleep 6; touch '" + gone + "'", RevealOutcome::openedFolder},
    };
    int number = 0;
    for (const Case& each : cases) {
        const std::string opener = root / ("opener-" + std::to_string(++number));
        // An empty script writes no file, so the opener path names nothing.
        if (!each.script.empty()) {
            testsupport::writeFile(opener, "#!/bin/sh\n" + each.script + "\n");
            ::chmod(opener.c_str(), 0755);
        }
        useOpener(opener);
        EXPECT_EQ(revealInFileManager(root / "x", noBus), each.outcome) << each.script;
    }
    // The opener that stayed was not stopped: it ends on its own.
    const auto present = [](const std::string& path) { return ::access(path.c_str(), F_OK) == 0; };
    EXPECT_TRUE(present(stays));
    // Waits up to 800 × 10 ms, longer than the opener's six-second sleep, so "gone" appears only
    // if that opener was left to finish.
    for (int i = 0; i < 800 && !present(gone); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(present(gone));
}

// Even a settings-pane address opens nothing here, and the answer still explains why.
TEST(SettingsPane, OpensNothingAndSaysSo) {
    const SettingsPaneAnswer answer = openSettingsPane("x-apple.systempreferences:anything");
    EXPECT_FALSE(answer.opened);
    EXPECT_FALSE(answer.message.empty());
}

} // namespace
} // namespace ferrow::platform
