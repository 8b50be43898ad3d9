#pragma once

#include "clutter/ClutterActionBar.h"
#include "clutter/ClutterRemovals.h"
#include "clutter/ClutterScreen.h"
#include "clutter/TabPane.h"
#include "core/ByteFormat.h"
#include "design/chrome/SegmentedControl.h"
#include "design/surfaces/PrimaryButton.h"
#include "models/AppModel.h"
#include "models/modules/ClutterModel.h"

#include "WidgetProbe.h"
#include "app/support/AppFixture.h"
#include "app/support/Gate.h"
#include "app/support/HeldClutterEngine.h"
#include "app/support/Waiting.h"
#include "support/TempDir.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace brimvale::testsupport {

inline constexpr std::int64_t MiB = 1'048'576;

// A byte count as the screens write it.
inline QString bytes(std::int64_t count) {
    return QString::fromStdString(ferrow::bytesString(count));
}

// The real Trash gate; a move to the Trash may be held until the test lets it go, or stop with
// an error instead.
class HeldTrashEngine final : public TrashEngine {
public:
    std::optional<Gate> holdTrash;
    std::optional<std::string> failWith;
    std::atomic<int> moves{0};

    std::optional<ferrow::TrashBin::Summary> summary(std::stop_token stop) override {
        return real_->summary(std::move(stop));
    }
    Result<ferrow::CleanOutcome> empty() override { return real_->empty(); }
    ferrow::CleanOutcome trash(const std::vector<ferrow::Trasher::Item>& items,
                               const std::string& title) override {
        ++moves;
        if (holdTrash) {
            holdTrash->wait();
        }
        if (failWith) {
            throw std::runtime_error(*failWith);
        }
        return real_->trash(items, title);
    }
    int putBack(const std::string& recordID) override { return real_->putBack(recordID); }
    std::vector<ferrow::CleanRecord> history() override { return real_->history(); }

private:
    std::shared_ptr<TrashEngine> real_ = TrashEngine::standard();
};

// The My Clutter screen over the real finders and Trash in a test home whose large-file limit is
// 1 MB: a video, a song, a document and three identical copies of a report (the oldest in
// Documents) are all large files, and the copies are a duplicate set.
struct ClutterFixture {
    AppFixture app;
    std::shared_ptr<HeldTrashEngine> trash = std::make_shared<HeldTrashEngine>();
    std::shared_ptr<HeldClutterEngine> finders = std::make_shared<HeldClutterEngine>();
    std::unique_ptr<AppModel> state;
    std::unique_ptr<ClutterScreen> screen;
    std::vector<std::string> revealed;
    std::vector<std::string> opened;
    // What the folder chooser answers: folders, or nothing for Cancel.
    std::optional<std::vector<std::string>> chooserAnswer;
    int chooserAsked = 0;

    struct Files {
        std::string video, song, document, original, copy, otherCopy;
    } files;

    ClutterFixture() {
        // Whatever a test leaves held goes on when the fixture ends.
        holdOpen_ = [this] {
            if (finders->holdDuplicates) {
                finders->holdDuplicates->open();
            }
            if (trash->holdTrash) {
                trash->holdTrash->open();
            }
        };
        app.prefs->set(QStringLiteral("largeFileMB"), 1);
        EngineServices services = EngineServices::standard();
        services.trash = trash;
        services.clutter = finders;
        state = app.make(services);
        using std::chrono::days;
        files.video = file("Movies/trip.mov", 3 * MiB, days(2), days(40));
        files.song = file("Music/song.flac", 2 * MiB, days(90), days(5));
        files.document = file("Documents/notes.pdf", MiB + MiB / 2, days(20), days(20));
        files.original = file("Documents/report.bin", MiB + MiB / 4, days(30), days(30));
        files.copy = file("Desktop/report.bin", MiB + MiB / 4, days(3), days(3));
        files.otherCopy = file("Downloads/report.bin", MiB + MiB / 4, days(1), days(1));
    }

    // A file of `size` bytes, changed `modifiedAgo` and last read `accessedAgo`.
    std::string file(const std::string& relative, std::int64_t size, std::chrono::days modifiedAgo,
                     std::chrono::days accessedAgo) const {
        const std::string path = app.home.file(relative, size);
        const auto now = std::chrono::system_clock::now();
        ferrow::testsupport::setTimes(path, now - accessedAgo);
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                                   modifiedAgo);
        return path;
    }

    void show() {
        screen = std::make_unique<ClutterScreen>(*state);
        ClutterScreen::Hooks hooks;
        hooks.files = {[this](const std::string& path) { revealed.push_back(path); },
                       [this](const std::string& path) { opened.push_back(path); }};
        hooks.chooseFolders = [this](QWidget*,
                                     std::function<void(std::vector<std::string>)> chosen) {
            ++chooserAsked;
            if (chooserAnswer) {
                chosen(*chooserAnswer);
            }
        };
        screen->setHooks(std::move(hooks));
        prepare(*screen, {980, 760});
    }
    ClutterModel& clutter() const { return state->clutter(); }
    template <typename Pane> Pane* pane() const { return dynamic_cast<Pane*>(screen->pane()); }

    static void press(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    static void pressPrimary(PrimaryButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->capsuleRect().toRect().center());
    }
    void pickTab(int index) {
        press(screen->tabPicker()->segment(index));
        drain();
    }
    // Waits for the tab's scan to end and for its results to be laid out.
    void waitDone(ClutterModel::Tab tab) {
        ASSERT_TRUE(waitUntil([this, tab] { return clutter().part(tab).phase().isDone(); }));
        drain();
    }
    // Presses the bar's removal button and waits for its toast.
    void removeWith(ClutterActionBar* bar) {
        state->setToast(std::nullopt);
        pressPrimary(bar->removeButton());
        ASSERT_TRUE(waitUntil([this] { return state->toast().has_value(); }));
        drain();
    }
    static bool exists(const std::string& path) { return std::filesystem::exists(path); }

    ~ClutterFixture() {
        holdOpen_();
        screen.reset();
        drain();
    }

private:
    std::function<void()> holdOpen_;
};

} // namespace brimvale::testsupport
