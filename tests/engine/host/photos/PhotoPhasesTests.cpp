/*
 * Drives the look-alike and blur phases of PhotoLibraryScanner directly on a PhotoScanState. A
 * library from FakePhotoServices.h serves thumbnails: ids in missing have none, and requests
 * records every ask. An analyser from the same header returns the prints and aesthetics scores set
 * per id. findLookAlikes walks windows of photos close in time, groups those whose prints chain
 * together, keeps the best-scored photo and stores the scores it obtained in the state. findBlurry
 * then judges the ungrouped photos and reuses those stored scores. Both phases report through
 * state.progress, stop between windows or candidates when asked, and take a thread count.
 */
#include "FakePhotoServices.h"

#include "host/photos/PhotoLibraryScanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stop_token>

namespace ferrow {
namespace {

using namespace testsupport;
using std::chrono::system_clock;

// Dates count in seconds from a base of 1,700,000,000 seconds; nullopt leaves the photo undated.
// Every photo shares one size and one pixel size unless a test changes them.
PhotoItem photo(std::string id, std::optional<int> seconds, bool favourite = false) {
    PhotoItem item;
    item.id = std::move(id);
    if (seconds) {
        item.creationDate =
            system_clock::from_time_t(1'700'000'000) + std::chrono::seconds(*seconds);
    }
    item.size = 1000;
    item.pixelWidth = 4032;
    item.pixelHeight = 3024;
    item.isFavorite = favourite;
    return item;
}

std::vector<std::string> idsOf(const std::vector<PhotoItem>& items) {
    std::vector<std::string> ids;
    for (const auto& item : items) {
        ids.push_back(item.id);
    }
    return ids;
}

// A scan's working state over the given photos, recording its progress reports.
struct Scan {
    PhotoScanState state;
    std::vector<ScanProgress> reports;
    FakePhotoLibrary library;
    FakeImageAnalyser analyser;

    // The callback captures this, so a Scan must stay where it was built; a copy would report into
    // the original's list.
    explicit Scan(std::vector<PhotoItem> photos) {
        state.photos = std::move(photos);
        state.progress = [this](const ScanProgress& progress) { reports.push_back(progress); };
    }
    // Each print here is a single value; erasing an id's entry leaves that id without a print.
    void print(const std::string& id, float value) { analyser.prints[id] = FeaturePrint{{value}}; }
    // Gives an id an overall score and the utility flag; ids without an entry get no score.
    void score(const std::string& id, float overall, bool utility = false) {
        analyser.aesthetics[id] = AestheticsResult{overall, utility};
    }
};

TEST(LookAlikes, ChainsAWindowAndKeepsTheBestScoredPhoto) {
    // a, b and c lie 30 s apart and form one window; lone comes 440 s after c and falls outside
    // any window.
    Scan scan({photo("a", 0), photo("b", 30), photo("c", 60), photo("lone", 500)});
    // The ends, at 0 and 0.84, are further apart than either is from b at 0.40, and all three are
    // expected in one group, joined through b.
    scan.print("a", 0);
    scan.print("b", 0.40F);
    scan.print("c", 0.84F);
    scan.score("a", 0.1F);
    scan.score("b", 0.5F);
    scan.score("c", 0.5F);

    EXPECT_TRUE(PhotoLibraryScanner::findLookAlikes(scan.state, scan.library, scan.analyser));

    ASSERT_EQ(scan.state.result.groups.size(), 1U);
    const PhotoGroup& group = scan.state.result.groups[0];
    EXPECT_EQ(group.id, "sim-b");
    EXPECT_EQ(group.kind, PhotoGroup::Kind::similar);
    EXPECT_EQ(idsOf(group.items), (std::vector<std::string>{"a", "b", "c"}));
    // b and c tie at 0.5; b, the first of the two, is kept, and its score is named with two
    // decimals.
    EXPECT_EQ(group.bestID, "b");
    EXPECT_EQ(group.reasons, (std::vector<std::string>{"Best aesthetics score", "Score 0.50"}));
    EXPECT_EQ(scan.state.grouped, (std::unordered_set<std::string>{"a", "b", "c"}));
    EXPECT_EQ(scan.state.scores.size(), 3U);
    // The photo without a neighbour in time is never analysed.
    EXPECT_EQ(scan.library.requests, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(scan.reports.size(), 1U);
    EXPECT_EQ(scan.reports[0].message, "Comparing look-alikes · 3 of 3");
    // After the only window, 3 of 3 photos are done and the fraction reaches the phase's end: 0.2
    // + 3 × 0.5 / 3 = 0.7.
    EXPECT_DOUBLE_EQ(*scan.reports[0].fraction, 0.7);
}

TEST(LookAlikes, KeepsTheLargerFileWhenScoresDifferByLessThanTheAnalysersNoise) {
    PhotoItem smallCopy = photo("copy", 0);
    smallCopy.pixelWidth = 2016;
    smallCopy.pixelHeight = 1512;
    smallCopy.size = 400;
    Scan scan({smallCopy, photo("original", 30)});
    scan.print("copy", 0);
    scan.print("original", 0.1F);
    scan.score("copy", 0.56F);
    scan.score("original", 0.5F);
    // 0.56 beats 0.5 by 0.06, which is less than the noise of 0.1, so the scores count as equal
    // and the larger file is kept: the 1000-byte original over the 400-byte copy.
    scan.analyser.noise = 0.1F;

    EXPECT_TRUE(PhotoLibraryScanner::findLookAlikes(scan.state, scan.library, scan.analyser));
    ASSERT_EQ(scan.state.result.groups.size(), 1U);
    EXPECT_EQ(scan.state.result.groups[0].bestID, "original");
    EXPECT_EQ(scan.state.result.groups[0].reasons,
              (std::vector<std::string>{"Best aesthetics score", "Score 0.50"}));
}

TEST(LookAlikes, ReportsEachWindowAndSkipsPhotosWithoutThumbnail) {
    // Window 1: five photos, two without a thumbnail; window 2: two photos.
    Scan scan({photo("w1", 0), photo("w2", 10), photo("w3", 20), photo("w4", 30), photo("w5", 40),
               photo("v1", 1000), photo("v2", 1010)});
    // w2 and w4 have no thumbnail, so they count neither as processed nor as group members.
    scan.library.missing = {"w2", "w4"};
    for (const char* id : {"w1", "w3", "w5", "v1", "v2"}) {
        scan.print(id, 0);
    }
    // v2 has a thumbnail but no print: it counts as processed and joins no group.
    scan.analyser.prints.erase("v2");

    EXPECT_TRUE(PhotoLibraryScanner::findLookAlikes(scan.state, scan.library, scan.analyser));

    ASSERT_EQ(scan.reports.size(), 2U);
    EXPECT_EQ(scan.reports[0].message, "Comparing look-alikes · 3 of 7");
    // Three of seven photos are processed after window 1: 0.2 + 3 × 0.5 / 7 ≈ 0.414.
    EXPECT_DOUBLE_EQ(*scan.reports[0].fraction, 0.2 + 3 * 0.5 / 7);
    EXPECT_EQ(scan.reports[1].message, "Comparing look-alikes · 5 of 7");
    // The skipped photos never count, so the phase ends at 5 of 7, 0.2 + 5 × 0.5 / 7 ≈ 0.557,
    // short of 0.7.
    EXPECT_LT(*scan.reports[1].fraction, 0.7);
    ASSERT_EQ(scan.state.result.groups.size(), 1U);
    EXPECT_EQ(idsOf(scan.state.result.groups[0].items),
              (std::vector<std::string>{"w1", "w3", "w5"}));
    // No scores at all: the first photo is kept and no score is named.
    EXPECT_EQ(scan.state.result.groups[0].bestID, "w1");
    EXPECT_EQ(scan.state.result.groups[0].reasons,
              std::vector<std::string>{"Best aesthetics score"});
}

TEST(LookAlikes, LeavesGroupedAndLonePhotosAlone) {
    Scan scan({photo("dup1", 0), photo("dup2", 0), photo("x", 5), photo("y", 200),
               photo("undated", std::nullopt)});
    // dup1 and dup2 are already grouped; x has only them as neighbours in time, while y at 200 s
    // and the undated photo have none. So no window forms, nothing is requested and nothing is
    // reported.
    scan.state.grouped = {"dup1", "dup2"};
    scan.print("dup1", 0);
    scan.print("dup2", 0);

    EXPECT_TRUE(PhotoLibraryScanner::findLookAlikes(scan.state, scan.library, scan.analyser));

    EXPECT_TRUE(scan.state.result.groups.empty());
    EXPECT_TRUE(scan.library.requests.empty());
    EXPECT_TRUE(scan.reports.empty());
}

TEST(LookAlikes, StopsBeforeTheNextWindowKeepingFinishedGroups) {
    Scan scan({photo("a", 0), photo("b", 10), photo("c", 1000), photo("d", 1010)});
    for (const char* id : {"a", "b", "c", "d"}) {
        scan.print(id, 0);
    }
    std::stop_source stop;
    // The first report comes after the a–b window and requests the stop, so the c–d window is
    // never started.
    scan.state.progress = [&](const ScanProgress&) { stop.request_stop(); };

    // false signals the stop; with no scores, a, the first photo, is kept.
    EXPECT_FALSE(PhotoLibraryScanner::findLookAlikes(scan.state, scan.library, scan.analyser,
                                                     stop.get_token()));

    ASSERT_EQ(scan.state.result.groups.size(), 1U);
    EXPECT_EQ(scan.state.result.groups[0].bestID, "a");
    EXPECT_EQ(scan.library.requests, (std::vector<std::string>{"a", "b"}));
}

TEST(BlurTest, JudgesCandidatesByTheirScore) {
    // clang-format off
    Scan scan({
        photo("exact", 0),          // -0.35: not below the threshold
        photo("below", 100),        // -0.36: blurry
        photo("favourite", 200, true), // -0.9: favourites are never listed
        photo("utility", 300),      // -0.9 but a utility image, judged fresh
        photo("noThumbnail", 400),
        photo("noResult", 500),
        photo("undated", std::nullopt), // -0.5: dated or not, it is tested
        photo("grouped", 600),      // in a group: not a candidate
        photo("sharp", 700),        // 0.4
    });
    // clang-format on
    scan.score("exact", -0.35F);
    scan.score("below", -0.36F);
    scan.score("favourite", -0.9F);
    scan.score("utility", -0.9F, true);
    scan.score("undated", -0.5F);
    scan.score("grouped", -0.9F);
    scan.score("sharp", 0.4F);
    // noThumbnail cannot be analysed and noResult has no score, so neither is listed.
    scan.library.missing = {"noThumbnail"};
    scan.state.grouped = {"grouped"};

    EXPECT_TRUE(PhotoLibraryScanner::findBlurry(scan.state, scan.library, scan.analyser));

    // Only scores strictly below -0.35 count, favourites and utility images aside; the grouped
    // photo is not even requested.
    EXPECT_EQ(idsOf(scan.state.result.blurry), (std::vector<std::string>{"below", "undated"}));
    EXPECT_EQ(std::count(scan.library.requests.begin(), scan.library.requests.end(), "grouped"), 0);
    ASSERT_EQ(scan.reports.size(), 1U);
    // There are eight candidates, every photo but the grouped one, and a report goes out at every
    // fiftieth, so here there is one report, at 0.7.
    EXPECT_EQ(scan.reports[0].message, "Checking sharpness · 0 of 8");
    EXPECT_DOUBLE_EQ(*scan.reports[0].fraction, 0.7);
}

TEST(BlurTest, UsesStoredScoresWithoutAskingAgain) {
    // "a" and "b" were analysed in a window that formed no group: "a" is judged by its stored
    // score alone, even though a fresh look would call it a utility image.
    Scan scan({photo("a", 0), photo("b", 10)});
    scan.print("a", 0);
    scan.print("b", 1);
    scan.score("a", -0.8F, true);
    scan.score("b", 0.3F);
    // a and b are 10 s apart, but their prints, 0 and 1, form no group; their scores stay in
    // state.scores.
    ASSERT_TRUE(PhotoLibraryScanner::findLookAlikes(scan.state, scan.library, scan.analyser));
    ASSERT_TRUE(scan.state.result.groups.empty());
    // Cleared so the check below sees only what the blur phase asks for.
    scan.library.requests.clear();

    EXPECT_TRUE(PhotoLibraryScanner::findBlurry(scan.state, scan.library, scan.analyser));

    EXPECT_EQ(idsOf(scan.state.result.blurry), std::vector<std::string>{"a"});
    EXPECT_TRUE(scan.library.requests.empty());
}

TEST(BlurTest, ReportsEveryFiftiethCandidate) {
    std::vector<PhotoItem> photos;
    // Photos 1000 s apart form no windows, so all 120 are blur candidates.
    for (int i = 0; i < 120; ++i) {
        photos.push_back(photo("p" + std::to_string(i), i * 1000));
    }
    Scan scan(photos);

    EXPECT_TRUE(PhotoLibraryScanner::findBlurry(scan.state, scan.library, scan.analyser));

    ASSERT_EQ(scan.reports.size(), 3U);
    const int indices[] = {0, 50, 100};
    for (std::size_t r = 0; r < 3; ++r) {
        EXPECT_EQ(scan.reports[r].message,
                  "Checking sharpness · " + std::to_string(indices[r]) + " of 120");
        // Reports come at candidates 0, 50 and 100, each at 0.7 + index × 0.3 / 120, for example
        // 0.95 for 100.
        EXPECT_DOUBLE_EQ(*scan.reports[r].fraction, 0.7 + indices[r] * 0.3 / 120);
    }
}

TEST(BlurTest, DoesNothingWhenSwitchedOff) {
    Scan scan({photo("a", 0)});
    scan.score("a", -1.0F);
    scan.state.options.detectBlurry = false;

    // Switched off, the phase returns true at once, with no report, no request and no list.
    EXPECT_TRUE(PhotoLibraryScanner::findBlurry(scan.state, scan.library, scan.analyser));

    EXPECT_TRUE(scan.state.result.blurry.empty());
    EXPECT_TRUE(scan.reports.empty());
    EXPECT_TRUE(scan.library.requests.empty());
}

TEST(BlurTest, StopsBeforeTheNextCandidateKeepingWhatItFound) {
    Scan scan({photo("a", 0), photo("b", 1000), photo("c", 2000)});
    for (const char* id : {"a", "b", "c"}) {
        scan.score(id, -1.0F);
    }
    std::stop_source stop;
    // The first report, for candidate a, requests the stop; a is still judged and listed, and b
    // and c are never reached.
    scan.state.progress = [&](const ScanProgress&) { stop.request_stop(); };

    EXPECT_FALSE(
        PhotoLibraryScanner::findBlurry(scan.state, scan.library, scan.analyser, stop.get_token()));

    EXPECT_EQ(idsOf(scan.state.result.blurry), std::vector<std::string>{"a"});
}

// Windows of one to five photos (lone ones judged afresh by the blur test), prints that chain
// in threes, photos without a thumbnail or a print, and scores on both sides of the blur
// threshold (some of utility images).
void arrangeMixedLibrary(Scan& scan) {
    // Every property depends only on the index, so two calls build identical fakes. Every eleventh
    // photo from 3 on lacks a thumbnail, every thirteenth from 5 on lacks a print, and every
    // nineteenth is a utility image.
    for (int i = 0; i < 300; ++i) {
        const std::string id = "p" + std::to_string(i);
        if (i % 11 == 3) {
            scan.library.missing.push_back(id);
        }
        if (i % 13 != 5) {
            // Integer division gives photos 0–2 the value 0, photos 3–5 the value 1, and so on.
            scan.print(id, static_cast<float>(i / 3));
        }
        // Through i % 17, scores run from -0.8 to 0.8 in steps of 0.1.
        scan.score(id, static_cast<float>(i % 17) / 10.0F - 0.8F, i % 19 == 0);
    }
}

std::vector<PhotoItem> mixedPhotos() {
    std::vector<PhotoItem> photos;
    int seconds = 0;
    for (int i = 0; i < 300; ++i) {
        // A 1000 s gap starts a new window at every multiple of 5 or 7: photos 0–4 form a window
        // of five, 5–6 one of two, 7–9 one of three, and 14 stands alone.
        seconds += i % 7 == 0 || i % 5 == 0 ? 1000 : 20;
        photos.push_back(photo("p" + std::to_string(i), seconds));
    }
    return photos;
}

TEST(PhotoPhases, SeveralThreadsFindWhatOneThreadFindsInTheSameOrder) {
    Scan one(mixedPhotos());
    Scan many(mixedPhotos());
    arrangeMixedLibrary(one);
    arrangeMixedLibrary(many);

    // The last argument is the thread count; the empty token never stops the phase.
    ASSERT_TRUE(PhotoLibraryScanner::findLookAlikes(one.state, one.library, one.analyser, {}, 1));
    ASSERT_TRUE(PhotoLibraryScanner::findBlurry(one.state, one.library, one.analyser, {}, 1));
    ASSERT_TRUE(
        PhotoLibraryScanner::findLookAlikes(many.state, many.library, many.analyser, {}, 4));
    ASSERT_TRUE(PhotoLibraryScanner::findBlurry(many.state, many.library, many.analyser, {}, 4));

    // More than 20 groups keep the comparison from passing trivially.
    ASSERT_GT(one.state.result.groups.size(), 20U);
    ASSERT_EQ(many.state.result.groups.size(), one.state.result.groups.size());
    for (std::size_t g = 0; g < one.state.result.groups.size(); ++g) {
        const PhotoGroup& expected = one.state.result.groups[g];
        const PhotoGroup& found = many.state.result.groups[g];
        EXPECT_EQ(found.id, expected.id);
        EXPECT_EQ(idsOf(found.items), idsOf(expected.items));
        EXPECT_EQ(found.bestID, expected.bestID);
        EXPECT_EQ(found.reasons, expected.reasons);
    }
    EXPECT_EQ(many.state.scores, one.state.scores);
    EXPECT_FALSE(one.state.result.blurry.empty());
    EXPECT_EQ(idsOf(many.state.result.blurry), idsOf(one.state.result.blurry));
    ASSERT_EQ(many.reports.size(), one.reports.size());
    for (std::size_t r = 0; r < one.reports.size(); ++r) {
        EXPECT_EQ(many.reports[r].message, one.reports[r].message);
        // The fractions must match exactly, not just approximately.
        EXPECT_EQ(many.reports[r].fraction, one.reports[r].fraction);
    }
    // Every photo is asked for as often as with one thread.
    std::ranges::sort(one.library.requests);
    std::ranges::sort(many.library.requests);
    EXPECT_EQ(many.library.requests, one.library.requests);
}

TEST(PhotoPhases, OnSeveralThreadsAStopEndsBeforeTheNextWindowOrCandidate) {
    Scan lookAlikes({photo("a", 0), photo("b", 10), photo("c", 1000), photo("d", 1010),
                     photo("e", 2000), photo("f", 2010)});
    for (const char* id : {"a", "b", "c", "d", "e", "f"}) {
        lookAlikes.print(id, 0);
    }
    std::stop_source stopLooking;
    // With four threads, a stop requested at the first report still ends the phase before the next
    // window, so only the first window's group, a and b, remains.
    lookAlikes.state.progress = [&](const ScanProgress&) { stopLooking.request_stop(); };
    EXPECT_FALSE(PhotoLibraryScanner::findLookAlikes(
        lookAlikes.state, lookAlikes.library, lookAlikes.analyser, stopLooking.get_token(), 4));
    ASSERT_EQ(lookAlikes.state.result.groups.size(), 1U);
    EXPECT_EQ(idsOf(lookAlikes.state.result.groups[0].items), (std::vector<std::string>{"a", "b"}));

    Scan blur({photo("a", 0), photo("b", 1000), photo("c", 2000)});
    for (const char* id : {"a", "b", "c"}) {
        blur.score(id, -1.0F);
    }
    std::stop_source stopJudging;
    // The blur phase likewise keeps only a, the candidate judged before the stop.
    blur.state.progress = [&](const ScanProgress&) { stopJudging.request_stop(); };
    EXPECT_FALSE(PhotoLibraryScanner::findBlurry(blur.state, blur.library, blur.analyser,
                                                 stopJudging.get_token(), 4));
    EXPECT_EQ(idsOf(blur.state.result.blurry), std::vector<std::string>{"a"});
}

} // namespace
} // namespace ferrow
