#include "platform/thumbnails/VideoThumbnailer.h"

#include "platform/Environment.h"

#include "support/TempDir.h"
#include "support/VideoFrameFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace ferrow::platform {
namespace {

using testsupport::FakeThumbnailer;

class VideoThumbnailerTest : public testing::Test {
protected:
    // The environment with only `bin` to find programs in and no thumbnailer in the table.
    Environment environment() const {
        Environment changed = *Environment::current();
        changed.cacheHome = root_ / "cache";
        changed.programFolders = {bin()};
        changed.commands.erase("ffmpegthumbnailer");
        return changed;
    }
    std::string bin() const { return root_ / "bin"; }
    std::string frames() const { return root_ / "cache/brimvale/video-frames"; }

    testsupport::TempDir root_;
};

TEST_F(VideoThumbnailerTest, AHostileNameIsOneArgumentAndRunsNothingElse) {
    const ScopedEnvironment scoped(environment());
    const FakeThumbnailer program(bin(), QColor(200, 40, 90));
    const std::string names[] = {
        "two words.mp4",
        "line\nbreak.mp4",
        "-i -o --help.mp4",
        "\xff\xfe not UTF-8.mkv",
        "$(touch injected) `touch injected`; touch injected.mp4",
        "'quoted' \"too\" * ?.webm",
    };
    for (const std::string& name : names) {
        const std::string video = root_ / ("videos/" + name);
        testsupport::writeFile(video, "film");
        const auto frame = videoFrame(video, 300);
        ASSERT_TRUE(frame) << name;
        EXPECT_EQ(frame->pixelColor(5, 5), QColor(200, 40, 90)) << name;

        const std::vector<std::string> arguments = program.lastArguments();
        ASSERT_EQ(arguments.size(), 10U) << name;
        const std::string output = arguments[3];
        EXPECT_EQ(arguments, videoThumbnailerArguments(video, output, 300)) << name;
        EXPECT_EQ(std::filesystem::path(output).parent_path(), frames()) << name;
        EXPECT_TRUE(output.ends_with(".png")) << name;
        EXPECT_FALSE(std::filesystem::exists(output)) << "the frame's file is removed: " << name;
    }
    for (const std::string& folder : {root_.path(), root_ / "videos", std::string(".")}) {
        EXPECT_FALSE(std::filesystem::exists(folder + "/injected")) << folder;
    }
    struct stat status {};
    ASSERT_EQ(::stat(frames().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700U);
}

TEST_F(VideoThumbnailerTest, FoundInTheCommandTableOrTheProgramFoldersElseNothing) {
    const std::string video = root_ / "videos/clip.mkv";
    testsupport::writeFile(video, "film");
    const std::string elsewhere = root_ / "elsewhere";
    const FakeThumbnailer inTable(elsewhere, Qt::blue);
    struct Case {
        const char* what;
        bool inFolder;
        std::string tableEntry; // empty: none
        bool works;
        std::optional<QColor> frame;
    };
    const Case cases[] = {
        {"not installed", false, "", true, std::nullopt},
        {"in the program folders", true, "", true, QColor(Qt::green)},
        {"named by the table", true, inTable.path(), true, QColor(Qt::blue)},
        {"the table names a missing program", true, elsewhere + "/gone", true, std::nullopt},
        {"fails without a picture", true, "", false, std::nullopt},
    };
    for (const Case& each : cases) {
        std::filesystem::remove_all(bin());
        if (each.inFolder) {
            const FakeThumbnailer inFolder(bin(), Qt::green, each.works);
        }
        Environment changed = environment();
        if (!each.tableEntry.empty()) {
            changed.commands["ffmpegthumbnailer"] = each.tableEntry;
        }
        const ScopedEnvironment scoped(changed);
        const auto frame = videoFrame(video, 300);
        ASSERT_EQ(frame.has_value(), each.frame.has_value()) << each.what;
        if (frame) {
            EXPECT_EQ(frame->pixelColor(0, 0), *each.frame) << each.what;
        }
    }
    EXPECT_FALSE(videoFrame("relative/clip.mkv", 300)) << "only absolute paths are run";
}

} // namespace
} // namespace ferrow::platform
