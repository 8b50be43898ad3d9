#include "host/walker/Storage.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace ferrow::walker {
namespace {

using testsupport::TempDir;
using testsupport::writeFile;

bool operator==(const ReaderPlan& a, const ReaderPlan& b) {
    return a.readers == b.readers && a.waitingReaders == b.waitingReaders &&
           a.watchDisk == b.watchDisk;
}

// Readers follow the storage alone: a walk of a cached tree on memory or a solid-state disk never
// watches for the disk, so no load on the processors can make it add readers.
TEST(ReaderPlan, FollowsTheStorageAndTheProcessorsShared) {
    const struct {
        Storage storage;
        int processors;
        int share;
        ReaderPlan plan;
    } cases[] = {
        {Storage::memory, 8, 1, {8, 8, false}},
        {Storage::solidState, 8, 1, {8, 8, false}},
        {Storage::solidState, 1, 1, {2, 2, false}},    // never fewer than two
        {Storage::solidState, 64, 1, {16, 16, false}}, // nor more than sixteen
        {Storage::spinning, 8, 1, {8, 64, true}},
        {Storage::spinning, 2, 1, {2, 64, true}},
        {Storage::spinning, 8, 4, {2, 16, true}}, // four walks share the processors and the disk
        {Storage::unknown, 8, 1, {8, 64, true}},
        {Storage::network, 8, 1, {64, 64, false}}, // every read may wait: many from the start
        {Storage::network, 8, 0, {64, 64, false}}, // a share below one counts as one
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(readerPlan(c.storage, c.processors, c.share) == c.plan)
            << static_cast<int>(c.storage) << " " << c.processors << " " << c.share;
    }
}

// The readers waiting on the disk never outnumber the requests its queue holds, nor fall below
// the readers a walk starts with; an unknown depth leaves the plan as it was.
TEST(ReaderPlan, KeepsTheWaitingReadersWithinTheDevicesQueue) {
    const struct {
        Storage storage;
        int share;
        int queueDepth;
        ReaderPlan plan;
    } cases[] = {
        {Storage::spinning, 1, 0, {8, 64, true}},   {Storage::spinning, 1, 256, {8, 64, true}},
        {Storage::spinning, 1, 32, {8, 32, true}},  {Storage::spinning, 2, 32, {4, 16, true}},
        {Storage::spinning, 1, 4, {8, 8, true}},    {Storage::unknown, 1, 16, {8, 16, true}},
        {Storage::network, 1, 24, {24, 24, false}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(readerPlan(c.storage, 8, c.share, c.queueDepth) == c.plan)
            << static_cast<int>(c.storage) << " " << c.share << " " << c.queueDepth;
    }
}

// The rotational flag is read for the walked device under the given /sys: a whole disk's own
// queue, or for a partition its disk's, one folder up; without one the storage is unknown.
TEST(StorageOf, ReadsTheRotationalFlagOfTheDeviceOrItsDisk) {
    TempDir sys;
    TempDir walked;
    struct stat info {};
    ASSERT_EQ(::stat(walked.path().c_str(), &info), 0);
    if (major(info.st_dev) == 0) {
        GTEST_SKIP() << "the temporary folder is not on a block device";
    }
    const std::string device =
        std::to_string(major(info.st_dev)) + ":" + std::to_string(minor(info.st_dev));
    std::filesystem::create_directories(sys / "dev/block");
    const std::string link = sys / ("dev/block/" + device);

    writeFile(sys / "devices/disk/queue/rotational", "0\n");
    ASSERT_EQ(::symlink((sys / "devices/disk").c_str(), link.c_str()), 0);
    EXPECT_EQ(storageOf(walked.path(), info.st_dev, sys.path()), Storage::solidState);

    writeFile(sys / "devices/spinning/queue/rotational", "1\n");
    std::filesystem::create_directories(sys / "devices/spinning/part1");
    ASSERT_EQ(::unlink(link.c_str()), 0);
    ASSERT_EQ(::symlink((sys / "devices/spinning/part1").c_str(), link.c_str()), 0);
    EXPECT_EQ(storageOf(walked.path(), info.st_dev, sys.path()), Storage::spinning);

    ASSERT_EQ(::unlink(link.c_str()), 0);
    EXPECT_EQ(storageOf(walked.path(), info.st_dev, sys.path()), Storage::unknown);
    writeFile(link + "/queue/rotational", "garbage");
    EXPECT_EQ(storageOf(walked.path(), info.st_dev, sys.path()), Storage::unknown);
}

// The queue's depth is read the same way: the device's own, or its disk's one folder up; 0 when
// there is none or it holds no number.
TEST(QueueDepthOf, ReadsTheRequestsOfTheDeviceOrItsDisk) {
    TempDir sys;
    const dev_t device = makedev(8, 1);
    std::filesystem::create_directories(sys / "dev/block");
    const std::string link = sys / "dev/block/8:1";
    EXPECT_EQ(queueDepthOf(device, sys.path()), 0);

    writeFile(sys / "devices/disk/queue/nr_requests", "256\n");
    std::filesystem::create_directories(sys / "devices/disk/part1");
    ASSERT_EQ(::symlink((sys / "devices/disk/part1").c_str(), link.c_str()), 0);
    EXPECT_EQ(queueDepthOf(device, sys.path()), 256);

    writeFile(sys / "devices/disk/part1/queue/nr_requests", "32\n");
    EXPECT_EQ(queueDepthOf(device, sys.path()), 32);
    writeFile(sys / "devices/disk/part1/queue/nr_requests", "many");
    EXPECT_EQ(queueDepthOf(device, sys.path()), 256);
    EXPECT_EQ(queueDepthOf(makedev(0, 42), sys.path()), 0);
}

} // namespace
} // namespace ferrow::walker
