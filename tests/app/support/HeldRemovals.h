#pragma once

#include "models/engine/JunkEngine.h"
#include "models/engine/TrashEngine.h"

#include "app/support/FixtureHome.h"
#include "app/support/Gate.h"

#include <cstdint>
#include <memory>
#include <string>

namespace brimvale::testsupport {

// The real Trash and history, with every call that moves items (to the Trash, out of it for good,
// back from it) held at `release` until the test opens it; `entered` opens once one reached it.
class HeldTrashRemovals final : public TrashEngine {
public:
    Gate entered;
    Gate release;

    std::optional<ferrow::TrashBin::Summary> summary(std::stop_token stop) override {
        return real_->summary(std::move(stop));
    }
    Result<ferrow::CleanOutcome> empty() override {
        hold();
        return real_->empty();
    }
    ferrow::CleanOutcome trash(const std::vector<ferrow::Trasher::Item>& items,
                               const std::string& title) override {
        hold();
        return real_->trash(items, title);
    }
    int putBack(const std::string& recordID) override {
        return putBackWithReasons(recordID, {}).restored;
    }
    ferrow::Trasher::PutBackOutcome
    putBackWithReasons(const std::string& recordID,
                       const ferrow::Trasher::PutBackProgress& progress) override {
        hold();
        return real_->putBackWithReasons(recordID, progress);
    }
    std::vector<ferrow::CleanRecord> history() override { return real_->history(); }

private:
    void hold() const {
        entered.open();
        release.wait(std::chrono::seconds(30));
    }

    std::shared_ptr<TrashEngine> real_ = TrashEngine::standard();
};

// The real junk engine, its cleanups held at `release` until the test opens it; `entered` opens
// once one reached it.
class HeldCleanups final : public JunkEngine {
public:
    Gate entered;
    Gate release;

    std::vector<ferrow::JunkRuleResult> scan(const ferrow::JunkScanOptions& options,
                                             const ferrow::ProgressHandler& progress,
                                             std::stop_token stop) override {
        return real_->scan(options, progress, std::move(stop));
    }
    ferrow::CleanOutcome clean(const std::vector<ferrow::JunkItem>& items,
                               const std::string& title) override {
        entered.open();
        release.wait(std::chrono::seconds(30));
        return real_->clean(items, title);
    }

private:
    std::shared_ptr<JunkEngine> real_ = JunkEngine::standard();
};

// A new cache file in the home as a safe Cleanup item, cleaned by moving it to the Trash.
inline ferrow::JunkItem cacheItem(const FixtureHome& home, const std::string& name,
                                  std::int64_t size) {
    return {.url = home.file("Library/Caches/" + name, size),
            .name = name,
            .detail = {},
            .size = size,
            .safety = ferrow::Safety::safe,
            .ruleID = "caches",
            .action = ferrow::CleanAction::trash(),
            .modified = std::nullopt};
}

} // namespace brimvale::testsupport
