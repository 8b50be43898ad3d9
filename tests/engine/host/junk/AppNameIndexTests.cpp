#include "host/apps/AppNameIndex.h"
#include "host/junk/JunkScanner.h"

#include "JunkFixture.h"
#include "platform/fs/UniqueFd.h"
#include "platform/plist/PropertyList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include <sys/inotify.h>

namespace ferrow {
namespace {

using namespace testsupport;
using platform::PlistValue;

// How often a folder itself has been opened for reading, as the kernel reports it: every reading
// of the application folders opens each of them once.
class FolderOpens {
public:
    explicit FolderOpens(const std::string& folder)
        : events_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        watching_ = events_ && ::inotify_add_watch(events_.get(), folder.c_str(), IN_OPEN) >= 0;
    }

    bool watching() const { return watching_; }

    // The opens reported since the last call.
    int take() {
        int opens = 0;
        alignas(inotify_event) std::array<char, 4096> buffer{};
        for (;;) {
            const ssize_t length = ::read(events_.get(), buffer.data(), buffer.size());
            if (length <= 0) {
                return opens;
            }
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                // An event without a name is about the watched folder, not a file in it.
                if (event->len == 0 && (event->mask & IN_OPEN) != 0) {
                    ++opens;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    platform::UniqueFd events_;
    bool watching_ = false;
};

void makeBundle(const std::string& path, PlistValue::Dictionary info) {
    makeDirs(path + "/Contents");
    ASSERT_TRUE(platform::writeBinaryPropertyList(path + "/Contents/Info.plist",
                                                  PlistValue(std::move(info))));
}

TEST(AppNameIndex, NamesFromBundlesThenDesktopEntries) {
    TempDir dir;
    platform::Environment environment = *platform::Environment::current();
    environment.applicationFolders = {dir / "Applications"};
    environment.dataHome = dir / "data";
    environment.dataDirs = {dir / "shared"};
    platform::ScopedEnvironment scoped(environment);

    makeBundle(dir / "Applications/Notes.app",
               {{"CFBundleIdentifier", PlistValue(std::string("com.example.notes"))},
                {"CFBundleDisplayName", PlistValue(std::string("Notes Deluxe"))},
                {"CFBundleName", PlistValue(std::string("Notes"))}});
    makeBundle(dir / "Applications/Utilities/Tool.app",
               {{"CFBundleIdentifier", PlistValue(std::string("com.example.tool"))},
                {"CFBundleName", PlistValue(std::string("Tool Kit"))}});
    makeBundle(dir / "Applications/Bare.app",
               {{"CFBundleIdentifier", PlistValue(std::string("com.example.bare"))}});
    writeFile(dir / "shared/applications/org.example.Viewer.desktop",
              "[Desktop Action x]\nName=Wrong\n[Desktop Entry]\nType=Application\n"
              "Name=Image\\sViewer\nName[de]=Bildbetrachter\n");
    writeFile(dir / "data/applications/org.example.Plain.desktop", "[Desktop Entry]\nName=\n");

    const std::pair<const char*, std::optional<std::string>> names[] = {
        {"com.example.notes", "Notes Deluxe"},
        {"com.example.tool", "Tool Kit"},
        {"com.example.bare", "Bare"},
        {"org.example.Viewer", "Image Viewer"},
        {"org.example.Plain", "org.example.Plain"},
        {"com.example.absent", std::nullopt},
        {"Homebrew", std::nullopt},
        {"../../etc/passwd", std::nullopt},
        {"", std::nullopt},
    };
    AppNameIndex index;
    for (const auto& [id, expected] : names) {
        EXPECT_EQ(index.name(id), expected) << id;
    }
}

TEST(AppNameIndex, AMissHoldsForTheIndexAndTheNextIndexLooksAgain) {
    TempDir dir;
    platform::Environment environment = *platform::Environment::current();
    environment.applicationFolders = {dir / "Applications"};
    platform::ScopedEnvironment scoped(environment);
    makeBundle(dir / "Applications/First.app",
               {{"CFBundleIdentifier", PlistValue(std::string("com.example.first"))}});
    AppNameIndex index;
    EXPECT_EQ(index.name("com.example.first"), "First");
    EXPECT_EQ(index.name("com.example.later"), std::nullopt);
    // Installed right after the miss, in the same folders: the next scan's index finds it.
    makeBundle(dir / "Applications/Later.app",
               {{"CFBundleIdentifier", PlistValue(std::string("com.example.later"))}});
    EXPECT_EQ(index.name("com.example.later"), std::nullopt);
    EXPECT_EQ(AppNameIndex().name("com.example.later"), "Later");
}

// The application folders are read once per index however many identifiers miss, and not at all
// while no identifier is looked up.
TEST(AppNameIndex, ReadsTheApplicationFoldersOncePerIndex) {
    TempDir dir;
    platform::Environment environment = *platform::Environment::current();
    environment.applicationFolders = {dir / "Applications"};
    platform::ScopedEnvironment scoped(environment);
    makeBundle(dir / "Applications/First.app",
               {{"CFBundleIdentifier", PlistValue(std::string("com.example.first"))}});
    for (int i = 0; i < 40; ++i) {
        writeFile(dir / ("Applications/entry" + std::to_string(i) + ".desktop"),
                  "[Desktop Entry]\nName=Entry\n");
    }
    FolderOpens opens(dir / "Applications");
    ASSERT_TRUE(opens.watching());

    AppNameIndex index;
    EXPECT_EQ(index.name("Homebrew"), std::nullopt);
    EXPECT_EQ(opens.take(), 0);
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(index.name("com.example.missing" + std::to_string(i)), std::nullopt);
    }
    EXPECT_EQ(index.name("com.example.first"), "First");
    EXPECT_EQ(opens.take(), 1);

    AppNameIndex next;
    EXPECT_EQ(next.name("com.example.missing0"), std::nullopt);
    EXPECT_EQ(next.name("com.example.missing1"), std::nullopt);
    EXPECT_EQ(opens.take(), 1);
}

// A junk scan names the cache folders through one index: the application folders are read once
// per scan whether one cache or many are named after no installed application.
TEST(AppNameIndex, AJunkScanReadsTheApplicationFoldersOnce) {
    TempDir dir;
    platform::Environment environment = *platform::Environment::current();
    environment.applicationFolders = {dir / "Applications"};
    platform::ScopedEnvironment scoped(environment);
    makeBundle(dir / "Applications/Notes.app",
               {{"CFBundleIdentifier", PlistValue(std::string("com.example.notes"))},
                {"CFBundleName", PlistValue(std::string("Notes"))}});
    FolderOpens opens(dir / "Applications");
    ASSERT_TRUE(opens.watching());
    const std::string caches = home("Library/Caches");
    constexpr std::int64_t MiB = 1024 * 1024;
    writeFileOfSize(caches + "/com.example.notes/cache.db", 2 * MiB);

    const auto scanOpens = [&] {
        opens.take();
        const auto results = JunkScanner::scan({});
        const auto caught = std::find_if(results.begin(), results.end(), [](const auto& result) {
            return result.rule.id == "user-caches";
        });
        EXPECT_NE(caught, results.end());
        if (caught != results.end()) {
            const auto notes =
                std::find_if(caught->items.begin(), caught->items.end(),
                             [](const JunkItem& item) { return item.name == "Notes"; });
            EXPECT_NE(notes, caught->items.end());
        }
        return opens.take();
    };
    EXPECT_EQ(scanOpens(), 1);
    for (int i = 0; i < 12; ++i) {
        writeFileOfSize(caches + "/com.example.gone" + std::to_string(i) + "/cache.db", 2 * MiB);
    }
    EXPECT_EQ(scanOpens(), 1);
}

} // namespace
} // namespace ferrow
