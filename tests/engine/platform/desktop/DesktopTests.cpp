#include "platform/desktop/Desktop.h"

#include "platform/Environment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <sys/stat.h>

namespace ferrow::platform {
namespace {

using testsupport::TempDir;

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
        Environment environment = *Environment::current();
        environment.commands["xdg-open"] = program;
        scoped_ = std::make_unique<ScopedEnvironment>(std::move(environment));
    }

    static constexpr const char* noBus = "unix:path=/nonexistent/brimvale-test-bus";
    TempDir root;

private:
    std::unique_ptr<ScopedEnvironment> scoped_;
};

TEST_F(RevealFallback, OpensTheItemsFolderWhenNoFileManagerAnswers) {
    const std::string opener = root / "xdg-open";
    const std::string record = root / "opened";
    testsupport::writeFile(opener, "#!/bin/sh\nprintf '%s|' \"$@\" > '" + record + ".part'\nmv '" +
                                       record + ".part' '" + record + "'\n");
    ::chmod(opener.c_str(), 0755);
    useOpener(opener);

    EXPECT_EQ(revealInFileManager(root / "My Folder/a file.txt", noBus),
              RevealOutcome::openedFolder);
    std::string opened;
    for (int i = 0; i < 400 && opened.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        opened = testsupport::readFile(record);
    }
    EXPECT_EQ(opened, fileUri(root / "My Folder") + "|");
}

TEST_F(RevealFallback, FailsWhenNeitherWayIsThere) {
    useOpener(root / "no-such-opener");
    EXPECT_EQ(revealInFileManager(root / "x", noBus), RevealOutcome::failed);
}

TEST(SettingsPane, OpensNothingAndSaysSo) {
    const SettingsPaneAnswer answer = openSettingsPane("x-apple.systempreferences:anything");
    EXPECT_FALSE(answer.opened);
    EXPECT_FALSE(answer.message.empty());
}

} // namespace
} // namespace ferrow::platform
