/*
 * Checks videoFrame, which runs an external thumbnailer on a video and returns its picture. The
 * program is taken from the environment's command table, or else found in its program folders. It
 * receives the video name as a single argument and writes into a private frames folder, whose file
 * is removed afterwards. The video's access and modification times must be left as they were,
 * unless the video was written during the run. Fakes stand in for the program, except in one test
 * that runs the installed one. Relative paths and anything but a regular file are never run.
 */
#include "platform/thumbnails/VideoThumbnailer.h"

#include "platform/Environment.h"
#include "platform/process/ChildProcess.h"

#include "support/TempDir.h"
#include "support/VideoFrameFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace ferrow::platform {
namespace {

using testsupport::FakeThumbnailer;

class VideoThumbnailerTest : public testing::Test {
protected:
    // The environment with only `bin` to find programs in and no thumbnailer in the table.
    Environment environment() const {
        // Erasing the table entry and listing only bin makes each test decide where the program
        // is, so no installed copy is picked up.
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
    // The names mix spaces, a line break, leading dashes, bytes that are not UTF-8, shell
    // substitutions, quotes and wildcards. None may split into several arguments or start another
    // command.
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
        // Ten arguments for every name show that none was split. The fourth argument is the output
        // file, used to rebuild the expected list.
        ASSERT_EQ(arguments.size(), 10U) << name;
        const std::string output = arguments[3];
        EXPECT_EQ(arguments, videoThumbnailerArguments(video, output, 300)) << name;
        EXPECT_EQ(std::filesystem::path(output).parent_path(), frames()) << name;
        EXPECT_TRUE(output.ends_with(".png")) << name;
        // The frame's file lies in the frames folder and is gone once the picture has been read.
        EXPECT_FALSE(std::filesystem::exists(output)) << "the frame's file is removed: " << name;
    }
    // Each `touch injected` would have created the file in the working folder or one of these, so
    // it must exist in none.
    for (const std::string& folder : {root_.path(), root_ / "videos", std::string(".")}) {
        EXPECT_FALSE(std::filesystem::exists(folder + "/injected")) << folder;
    }
    struct stat status {};
    ASSERT_EQ(::stat(frames().c_str(), &status), 0);
    // The frames folder must be open to its owner only.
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
    // The table entry wins over the folders: naming a missing program gives no frame even though
    // bin holds a working one. A program that fails without a picture gives nothing either.
    const Case cases[] = {
        {"not installed", false, "", true, std::nullopt},
        {"in the program folders", true, "", true, QColor(Qt::green)},
        {"named by the table", true, inTable.path(), true, QColor(Qt::blue)},
        {"the table names a missing program", true, elsewhere + "/gone", true, std::nullopt},
        {"fails without a picture", true, "", false, std::nullopt},
    };
    for (const Case& each : cases) {
        // Clears the previous case's program, so each case starts with only what it installs.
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

// A film of grey frames in the YUV4MPEG format, which the real thumbnailer reads like any other:
// 32 x 32 pixels, 25 frames a second, two seconds.
std::string tinyFilm() {
    constexpr int side = 32;
    // Each 4:2:0 frame holds 1,024 luma bytes plus 512 for the two quarter-size chroma planes. The
    // value 0x80 throughout is mid grey, which the picture's centre is checked against.
    std::string film = "YUV4MPEG2 W32 H32 F25:1 Ip A1:1 C420jpeg\n";
    for (int frame = 0; frame < 50; ++frame) {
        film += "FRAME\n" + std::string(side * side, '\x80') + std::string(side * side / 2, '\x80');
    }
    return film;
}

// Access time 2020, modification time 2024: read by name, the file is marked as opened now, since
// its access time is not after its modification time (relatime).
void setReadLongBeforeWritten(const std::string& path) {
    const struct timespec times[2] = {{1577836800, 0}, {1704067200, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct Times {
    struct timespec access;
    struct timespec modified;
};

Times timesOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return {status.st_atim, status.st_mtim};
}

TEST_F(VideoThumbnailerTest, TheRealThumbnailerLeavesTheVideoAsLastOpened) {
    // The system's own program, found as the application finds it.
    const auto installed = [] {
        const ScopedEnvironment system(Environment::fromProcess());
        return videoThumbnailer();
    }();
    if (!installed) {
        GTEST_SKIP() << "ffmpegthumbnailer is not installed";
    }
    Environment changed = environment();
    changed.commands["ffmpegthumbnailer"] = *installed;
    const ScopedEnvironment scoped(changed);
    const std::string video = root_ / "videos/holiday clip.y4m";
    testsupport::writeFile(video, tinyFilm());

    // The fixture shows the fault: the program on its own marks the film as opened.
    setReadLongBeforeWritten(video);
    // Running the program directly first proves that this file system updates access times.
    // Otherwise the unchanged access time checked after videoFrame would prove nothing.
    const ChildResult alone =
        runChild(*installed, videoThumbnailerArguments(video, root_ / "alone.png", 64), 20);
    ASSERT_EQ(alone.status, 0) << alone.err;
    ASSERT_NE(timesOf(video).access.tv_sec, 1577836800)
        << "the file system does not update access times here; the test would prove nothing";

    setReadLongBeforeWritten(video);
    const auto frame = videoFrame(video, 64);
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->isNull());
    EXPECT_NEAR(qGray(frame->pixel(frame->width() / 2, frame->height() / 2)), 128, 4) << "grey";
    const Times after = timesOf(video);
    // videoFrame restores both times to their values from before the run, the access time down to
    // the nanosecond.
    EXPECT_EQ(after.access.tv_sec, 1577836800);
    EXPECT_EQ(after.access.tv_nsec, 0);
    EXPECT_EQ(after.modified.tv_sec, 1704067200);
}

TEST_F(VideoThumbnailerTest, AVideoWrittenWhileReadKeepsTheTimesItGot) {
    const ScopedEnvironment scoped(environment());
    testsupport::makeDirs(bin());
    // A program that reads the film, writes to it and makes no picture.
    const std::string program = bin() + "/ffmpegthumbnailer";
    // The script reads the video given as its second argument, appends to it, and exits with 1
    // without writing a picture.
    testsupport::writeFile(program, "#!/bin/sh\ncat \"$2\" > /dev/null\necho more >> \"$2\"\n"
                                    "exit 1\n");
    ::chmod(program.c_str(), 0755);
    const std::string video = root_ / "videos/recording.mkv";
    testsupport::writeFile(video, tinyFilm());
    setReadLongBeforeWritten(video);

    EXPECT_FALSE(videoFrame(video, 64));
    const Times after = timesOf(video);
    // Because the video changed during the run, its times are left as the program made them.
    EXPECT_NE(after.modified.tv_sec, 1704067200) << "written by the program";
    EXPECT_NE(after.access.tv_sec, 1577836800) << "its news is not undone";
}

TEST_F(VideoThumbnailerTest, NoRegularFileNoRun) {
    const ScopedEnvironment scoped(environment());
    const FakeThumbnailer program(bin(), Qt::red);
    const std::string pipe = root_ / "videos/pipe.mp4";
    testsupport::makeDirs(root_ / "videos");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A named pipe, a missing file and a folder are all refused before any program starts; opening
    // a pipe to read could block until a writer appears.
    EXPECT_FALSE(videoFrame(pipe, 64));
    EXPECT_FALSE(videoFrame(root_ / "videos/missing.mp4", 64));
    EXPECT_FALSE(videoFrame(root_ / "videos", 64));
    EXPECT_TRUE(program.lastArguments().empty()) << "the program never ran";
}

} // namespace
} // namespace ferrow::platform
