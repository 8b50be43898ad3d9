/*
 * Checks the wording that removalTexts builds for removal, Empty Trash and Put Back toasts, and
 * how Toast compares. Helpers build ferrow::CleanOutcome values with set freed bytes, removed
 * counts, numbered failures and an optional record ID, and can mark part of them as deleted for
 * good. Table tests feed each outcome to removalTexts::report with a verb. They check the message,
 * the error flag, whether Put Back is offered and the skipped list.
 */
#include "models/RemovalTexts.h"

#include "core/ByteFormat.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Expected sizes come from the same ferrow::bytesString formatter, so these tests fix the shape of
// each sentence rather than how a size is written.
QString bytes(std::int64_t value) {
    return QString::fromStdString(ferrow::bytesString(value));
}

// Failure i is named ~/item{i} with reason {i}, so two failures list ~/item0 then ~/item1. Leaving
// record unset models an outcome the history holds no record of.
ferrow::CleanOutcome outcome(std::int64_t freed, int removed, int failures,
                             std::optional<std::string> record = std::nullopt) {
    ferrow::CleanOutcome result;
    result.freed = freed;
    result.removedCount = removed;
    for (int i = 0; i < failures; ++i) {
        result.failures.push_back({"~/item" + std::to_string(i), "reason " + std::to_string(i)});
    }
    result.recordID = std::move(record);
    return result;
}

// The outcome with `count` of its removed items, `bytes` of its freed ones, deleted for good.
ferrow::CleanOutcome deleting(ferrow::CleanOutcome result, std::int64_t bytes, int count) {
    result.deletedBytes = bytes;
    result.deletedCount = count;
    return result;
}

TEST(RemovalTexts, RefusalsSayEachReasonOnceWithTheItemsItKept) {
    ferrow::CleanOutcome refused;
    for (const char* path : {"~/a", "~/b", "~/c", "~/d", "~/e"}) {
        refused.failures.push_back({path, "Permission denied."});
    }
    refused.failures.push_back({"~/Projects/x", "It is a protected location."});
    refused.failures.push_back({"Docker", "Docker is not running."});
    refused.failures.push_back({"", "Docker is not running."});
    // Failures are grouped by reason in order of first appearance, and a reason's trailing period
    // gives way to the colon. At most three paths are named before "and N more". A failure with an
    // empty path adds no name, so the two Docker failures yield only "Docker".
    const Toast toast = removalTexts::report(refused, "Freed");
    EXPECT_TRUE(toast.isError);
    EXPECT_EQ(toast.message, "Nothing was removed. Permission denied: ~/a, ~/b, ~/c, and 2 more. "
                             "It is a protected location: ~/Projects/x. "
                             "Docker is not running: Docker.");
}

TEST(RemovalTexts, ReportToasts) {
    // A single record ID shared by every case that has one, so the Put Back check compares all of
    // them against it.
    const std::string record = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
    struct Case {
        const char* name;
        ferrow::CleanOutcome outcome;
        QString verb;
        QString message;
        bool isError;
        bool putBack;
    };
    // Here Put Back is offered only where a record is set and at least one item was removed. With
    // a record, "Freed" gives way to Moved or Deleted wording, while a verb ending in a middle dot
    // stays in front. Mixed outcomes split the freed bytes: 3'000'000 freed with 2'100'000 deleted
    // shows 900'000 moved. Counts such as 1234 are written without grouping.
    const Case cases[] = {
        {"nothing removed, two failures", outcome(0, 0, 2, record), "Freed",
         "Nothing was removed. reason 0: ~/item0. reason 1: ~/item1.", true, false},
        {"partial", outcome(1'200'000, 3, 1, record), "Freed",
         "Moved " + bytes(1'200'000) + " to the Trash \u00B7 3 items \u00B7 1 skipped", false,
         true},
        {"one item, the verb naming the work", outcome(4'000, 1, 0, record), "Removed \u00B7",
         "Removed \u00B7 Moved " + bytes(4'000) + " to the Trash \u00B7 1 item", false, true},
        {"deleted for good from the Trash",
         deleting(outcome(2'100'000, 1, 0, record), 2'100'000, 1), "Freed",
         "Deleted " + bytes(2'100'000) + " for good \u00B7 1 item", false, true},
        {"some moved, some deleted for good",
         deleting(outcome(3'000'000, 3, 1, record), 2'100'000, 1), "Freed",
         "Moved " + bytes(900'000) + " to the Trash and deleted " + bytes(2'100'000) +
             " for good \u00B7 3 items \u00B7 1 skipped",
         false, true},
        {"deleted for good as administrator, the verb naming the work",
         deleting(outcome(5'000, 2, 0, record), 5'000, 2), "Removed \u00B7",
         "Removed \u00B7 Deleted " + bytes(5'000) + " for good \u00B7 2 items", false, true},
        {"deleted for good though the history could not be written",
         deleting(outcome(5'000, 1, 0), 5'000, 1), "Freed",
         "Deleted " + bytes(5'000) + " for good \u00B7 1 item", false, false},
        {"removed without the Trash", outcome(310'000'000, 14, 0), "Uninstalled \u00B7",
         "Uninstalled \u00B7 " + bytes(310'000'000) + " \u00B7 14 items", false, false},
        {"nothing at all", outcome(0, 0, 0), "Freed", "Freed " + bytes(0) + " \u00B7 0 items",
         false, false},
        {"no grouping of large counts", outcome(48'000'000, 1234, 0), "Deleted",
         "Deleted " + bytes(48'000'000) + " \u00B7 1234 items", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Toast toast = removalTexts::report(c.outcome, c.verb);
        EXPECT_EQ(toast.message, c.message);
        EXPECT_EQ(toast.isError, c.isError);
        EXPECT_EQ(toast.offersPutBack(), c.putBack);
        // recordID is checked only where Put Back is offered, because the nothing-removed case
        // carries a record yet offers none.
        if (c.putBack) {
            EXPECT_EQ(toast.recordID, QString::fromStdString(record));
        }
        // A partial removal lists what stayed behind its "N skipped".
        if (!c.isError && !c.outcome.failures.empty()) {
            EXPECT_TRUE(toast.message.endsWith(toast.skippedLabel));
            // skippedLabel is the trailing "N skipped" text, and the skipped list holds every
            // failure in order, each with its path and reason.
            ASSERT_EQ(toast.skipped.size(), c.outcome.failures.size());
            EXPECT_EQ(toast.skipped[0],
                      (SkippedItem{QStringLiteral("~/item0"), QStringLiteral("reason 0")}));
        } else {
            // An error toast names its failures in the message itself and carries an empty skipped
            // list.
            EXPECT_TRUE(toast.skipped.empty());
        }
    }
}

TEST(RemovalTexts, EmptyTrashConfirmationNamesWhatGoes) {
    const QString general = "Everything in the Trash, on this computer and connected drives, is "
                            "deleted for good. This can't be undone.";
    EXPECT_EQ(removalTexts::emptyTrashMessage(), "Empty the Trash?");
    // The general text stands both without a summary and for a zero summary. A Summary holds bytes
    // first and the item count second, so {2'300'000, 1} reads "1 item" followed by that size.
    EXPECT_EQ(removalTexts::emptyTrashInformative(std::nullopt), general);
    EXPECT_EQ(removalTexts::emptyTrashInformative(ferrow::TrashBin::Summary{0, 0}), general);
    EXPECT_EQ(removalTexts::emptyTrashInformative(ferrow::TrashBin::Summary{2'300'000, 1}),
              "1 item \u00B7 " + bytes(2'300'000) +
                  " will be deleted for good, on this computer and connected drives. This can't "
                  "be undone.");
    // Two items take the plural.
    EXPECT_TRUE(removalTexts::emptyTrashInformative(ferrow::TrashBin::Summary{5, 2})
                    .startsWith("2 items \u00B7 "));
}

TEST(RemovalTexts, Emptied) {
    // An empty outcome gives the bare heading. Freed bytes and items add "Freed" and the count.
    EXPECT_EQ(removalTexts::emptied(outcome(0, 0, 0)), "Emptied the Trash");
    EXPECT_EQ(removalTexts::emptied(outcome(5'000, 2, 0)),
              "Emptied the Trash \u00B7 Freed " + bytes(5'000) + " \u00B7 2 items");
}

// A Put Back that left anything in the Trash is an error naming each item that stayed and why, in
// plain words for the reasons met most (a name taken, a file gone), told by their kinds.
TEST(RemovalTexts, PutBackSaysWhatStayedAndWhy) {
    using Failure = ferrow::CleanOutcome::Failure;
    using Failures = std::vector<Failure>;
    // The failure kind chooses the plain wording, not the reason text: with kind other, the same
    // file_exists text is shown as "path: reason".
    const std::string exists =
        ferrow::Trasher::describe(std::make_error_code(std::errc::file_exists));
    const auto taken = [&exists](const std::string& path) {
        return Failure{path, exists, ferrow::FailureKind::occupied};
    };
    const auto gone = [](const std::string& path) {
        return Failure{
            path,
            ferrow::Trasher::describe(std::make_error_code(std::errc::no_such_file_or_directory)),
            ferrow::FailureKind::missing};
    };
    struct Case {
        const char* name;
        ferrow::Trasher::PutBackOutcome outcome;
        QString message;
        bool isError;
    };
    // Each outcome lists the count put back, then the failures, then a third field left empty.
    // Failures join with semicolons, and at most three are named, so five end in "and 2 more".
    // With nothing put back and no failures, the text says the removal is gone from the history.
    const Case cases[] = {
        {"everything went back", {2, {}, {}}, "Put back 2 items", false},
        {"a file in the way",
         {0, Failures{taken("~/x")}, {}},
         "Couldn't put back 1 item: a file now stands at ~/x",
         true},
        {"emptied from the Trash",
         {0, Failures{gone("~/Documents/a b.txt")}, {}},
         "Couldn't put back 1 item: ~/Documents/a b.txt is no longer in the Trash",
         true},
        {"part went back",
         {1, Failures{taken("~/x"), {"/media/usb/y", "Permission denied"}}, {}},
         "Put back 1 item. Couldn't put back 2 items: a file now stands at ~/x; /media/usb/y: "
         "Permission denied",
         true},
        {"three named, the rest counted",
         {0, Failures{gone("~/a"), gone("~/b"), taken("~/c"), gone("~/d"), gone("~/e")}, {}},
         "Couldn't put back 5 items: ~/a is no longer in the Trash; ~/b is no longer in the Trash; "
         "a file now stands at ~/c; and 2 more",
         true},
        {"the same words of another kind are the reason as it is",
         {0, Failures{{"~/z", exists, ferrow::FailureKind::other}}, {}},
         QString::fromStdString("Couldn't put back 1 item: ~/z: " + exists),
         true},
        {"a record the history no longer holds",
         {0, {}, {}},
         "Nothing was put back: the removal is no longer in the history.",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Toast toast = removalTexts::putBack(c.outcome);
        EXPECT_EQ(toast.message, c.message);
        EXPECT_EQ(toast.isError, c.isError);
        // None of these Put Back toasts offers a further Put Back, error or not.
        EXPECT_FALSE(toast.offersPutBack());
    }
}

// Toast::make gives each toast its own id, so equal messages still compare unequal. A copy with a
// different recordID and isError still compares equal, because only the id counts.
TEST(Toast, EqualByIdOnly) {
    const Toast first = Toast::make("Freed 1 KB");
    const Toast second = Toast::make("Freed 1 KB");
    EXPECT_NE(first, second);
    Toast copy = first;
    copy.recordID = "other";
    copy.isError = true;
    EXPECT_EQ(copy, first);
}

} // namespace
} // namespace brimvale
