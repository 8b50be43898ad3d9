/*
 * Look-alike grouping, in three steps that share no state. timeWindows cuts dated photos into runs
 * by the gap between creation dates. cluster chains the printed photos of one window by
 * feature-print distance. similarGroup picks the photo to keep in one cluster and builds its
 * group. Each step reads its input in order, and its result depends on that order.
 */
#include "core/photos/PhotoGrouping.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace ferrow {

std::vector<std::vector<PhotoItem>> timeWindows(const std::vector<PhotoItem>& photos,
                                                double window) {
    std::vector<std::vector<PhotoItem>> windows;
    std::vector<PhotoItem> run;
    std::optional<std::chrono::system_clock::time_point> lastDate;
    // Closes the current run. A run of one photo is dropped, and clear resets the vector,
    // moved-from or not, so it can be reused.
    const auto endRun = [&] {
        if (run.size() >= 2) {
            windows.push_back(std::move(run));
        }
        run.clear();
    };
    for (const auto& photo : photos) {
        // Skipping an undated photo leaves lastDate alone, so the next dated photo is measured
        // against the last dated one.
        if (!photo.creationDate) {
            continue;
        }
        const auto date = *photo.creationDate;
        // A date earlier than the last one gives a negative gap, which always joins. Example with
        // window 90 and photos at 0 s, 60 s and 200 s: the gap of 60 joins, the gap of 140 ends a
        // run of two, and the lone third photo is dropped by the final endRun.
        const bool joins =
            lastDate && std::chrono::duration<double>(date - *lastDate).count() <= window;
        if (!joins) {
            endRun();
        }
        run.push_back(photo);
        lastDate = date;
    }
    // The loop never closes the last run, so it is closed here.
    endRun();
    return windows;
}

std::vector<std::vector<PhotoItem>> cluster(const std::vector<PrintedPhoto>& prints,
                                            float threshold) {
    std::vector<std::vector<PhotoItem>> clusters;
    std::vector<PhotoItem> current;
    const FeaturePrint* lastPrint = nullptr;
    for (const auto& printed : prints) {
        if (lastPrint != nullptr) {
            const float distance =
                printed.print.distance(*lastPrint).value_or(std::numeric_limits<float>::max());
            // Written as a negation because every comparison with NaN is false, so a NaN distance
            // splits the chain instead of joining it.
            if (!(threshold >= distance)) {
                clusters.push_back(std::move(current));
                current.clear();
            }
        }
        current.push_back(printed.item);
        lastPrint = &printed.print;
    }
    // The list is empty only when prints was empty; otherwise the last cluster is still open and
    // is added here.
    if (!current.empty()) {
        clusters.push_back(std::move(current));
    }
    return clusters;
}

namespace {

// "%.2f" in the C locale, whatever locale the process runs in.
std::string twoDecimals(float value) {
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, double(value), std::chars_format::fixed, 2);
    return error == std::errc{} ? std::string(buffer, end) : std::string();
}

} // namespace

PhotoGroup similarGroup(std::vector<PhotoItem> items,
                        const std::unordered_map<std::string, float>& scores, float noise) {
    const auto scoreOf = [&](const PhotoItem& item) -> std::optional<float> {
        const auto found = scores.find(item.id);
        return found == scores.end() ? std::nullopt : std::optional<float>(found->second);
    };
    const auto pixels = [](const PhotoItem& item) {
        // Both sides are widened to 64 bits before multiplying, so large dimensions cannot
        // overflow int.
        return std::int64_t{item.pixelWidth} * std::int64_t{item.pixelHeight};
    };
    // Whether `score` lies above `best` by the noise or more.
    const auto outscores = [&](float score, float best) {
        const double difference = double(score) - double(best);
        // Example with noise 0.1: a score of 0.5 against a best of 0.35 differs by about 0.15,
        // which is not below 0.1 and is positive, so it outscores; 0.42 would not. With noise 0,
        // any higher score outscores.
        return !(std::abs(difference) < double(noise)) && difference > 0;
    };
    // Whether `item`, scored `score`, is a better one to keep than `kept`, scored `best`. Of two
    // copies of one pixel size the less compressed wins whatever the scores, which a harder
    // compression can raise: its blocks pass for detail.
    const auto better = [&](const PhotoItem& item, float score, const PhotoItem& kept, float best) {
        // Quality is tested first, and only for equal pixel counts with both qualities known and
        // different. Example: two copies of equal pixels, saved at 92 and 75, keep the 92 even
        // when the 75 scores higher.
        if (pixels(item) == pixels(kept) && item.jpegQuality && kept.jpegQuality &&
            *item.jpegQuality != *kept.jpegQuality) {
            return *item.jpegQuality > *kept.jpegQuality;
        }
        // Scores at least noise apart decide next. Closer scores fall back to pixel count, then to
        // bytes, and a full tie keeps the earlier item.
        if (!(std::abs(double(score) - double(best)) < double(noise))) {
            return outscores(score, best);
        }
        if (pixels(item) != pixels(kept)) {
            return pixels(item) > pixels(kept);
        }
        return item.size > kept.size;
    };
    std::size_t kept = 0;
    // The first item starts as the kept one. An empty list leaves index 0 and missingScore without
    // reading any item.
    float best = items.empty() ? missingScore : scoreOf(items.front()).value_or(missingScore);
    for (std::size_t i = 1; i < items.size(); ++i) {
        const float score = scoreOf(items[i]).value_or(missingScore);
        if (better(items[i], score, items[kept], best)) {
            best = score;
            kept = i;
        }
    }
    PhotoGroup group;
    group.kind = PhotoGroup::Kind::similar;
    if (!items.empty()) {
        group.bestID = items[kept].id;
        // Runs after the loop against the final kept score, so it sees items passed over both
        // before and after the kept one.
        const bool outscored = std::ranges::any_of(items, [&](const PhotoItem& item) {
            return outscores(scoreOf(item).value_or(missingScore), best);
        });
        group.reasons.push_back(outscored ? "Least compressed" : "Best aesthetics score");
        // The real score is looked up again, so a kept item without a score gets no "Score" line,
        // even though it counted as missingScore.
        if (const auto score = scoreOf(items[kept])) {
            group.reasons.push_back("Score " + twoDecimals(*score));
        }
    }
    // An empty list gives the id "sim-" with an empty bestID and no reasons.
    group.id = "sim-" + group.bestID;
    group.items = std::move(items);
    return group;
}

} // namespace ferrow
