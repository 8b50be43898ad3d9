/*
 * Checks how PhotoLibraryScanner::thumbnail turns a library's asynchronous ThumbnailReply into one
 * result. ScriptedLibrary replays each case's deliveries on a worker thread after requestThumbnail
 * has returned, so thumbnail has to wait for them, and then finishes or drops the reply. Images
 * are told apart by the "id" text that taggedImage puts on them. A second test uses
 * FakePhotoLibrary to check which photo and which side were requested.
 */
#include "FakePhotoServices.h"

#include "host/photos/PhotoLibraryScanner.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace ferrow {
namespace {

using namespace testsupport;

// One result a library hands over: a tagged image (or none), provisional or not.
struct Delivery {
    std::optional<std::string> image;
    bool degraded = false;
};

enum class Ending { finish, drop };

struct ReplyCase {
    const char* name;
    std::vector<Delivery> deliveries;
    Ending ending;
    std::optional<std::string> expected;
};

// Delivers the results on its own thread after the request has returned, then ends the request
// by finishing or by dropping the reply.
class ScriptedLibrary : public PhotoLibrary {
public:
    explicit ScriptedLibrary(const ReplyCase& script) : script_(script) {}
    // Joining is required here: destroying a joinable std::thread terminates the program, and
    // every loop iteration destroys its library.
    ~ScriptedLibrary() override {
        if (worker_.joinable()) {
            worker_.join();
        }
    }
    void requestThumbnail(const std::string&, int, ThumbnailReply reply) override {
        // The lambda owns copies of the script and the reply, since both must outlive this call.
        worker_ = std::thread([script = script_, reply = std::move(reply)]() mutable {
            for (const auto& delivery : script.deliveries) {
                reply.deliver(delivery.image ? std::optional(taggedImage(*delivery.image))
                                             : std::nullopt,
                              delivery.degraded);
            }
            if (script.ending == Ending::finish) {
                reply.finish();
            } else {
                // Moving the reply into a local that ends with this block drops it without finish.
                ThumbnailReply dropped = std::move(reply);
            }
            // Results after the end are ignored.
            if (script.ending == Ending::finish) {
                // Only a finished reply is still held at this point; a dropped one was moved away
                // above.
                reply.deliver(taggedImage("late"), false);
            }
        });
    }

private:
    ReplyCase script_;
    std::thread worker_;
};

TEST(ThumbnailRequest, CompletesExactlyOnceWithTheFirstFinalResult) {
    // A delivery without an image ends the request with nothing, whether final or provisional, and
    // later images are ignored. Provisional images alone never become the result, and a final
    // image counts even if the reply is dropped afterwards.
    const std::vector<ReplyCase> cases{
        {"one final image", {{"a", false}}, Ending::finish, "a"},
        {"provisional, then final", {{"low", true}, {"a", false}}, Ending::finish, "a"},
        {"called twice", {{"a", false}, {"b", false}}, Ending::finish, "a"},
        {"final without image ends it",
         {{std::nullopt, false}, {"b", false}},
         Ending::finish,
         std::nullopt},
        {"provisional without image ends it",
         {{std::nullopt, true}, {"b", false}},
         Ending::finish,
         std::nullopt},
        {"only provisional images, finished",
         {{"low", true}, {"lower", true}},
         Ending::finish,
         std::nullopt},
        {"only provisional images, reply dropped", {{"low", true}}, Ending::drop, std::nullopt},
        {"nothing delivered, reply dropped", {}, Ending::drop, std::nullopt},
        {"final image, reply dropped", {{"a", false}}, Ending::drop, "a"},
    };
    for (const auto& c : cases) {
        // The library is destroyed at the end of each loop pass, joining its worker before the
        // next case starts.
        ScriptedLibrary library(c);
        const auto image = PhotoLibraryScanner::thumbnail(library, "x");
        ASSERT_EQ(image.has_value(), c.expected.has_value()) << c.name;
        if (image) {
            EXPECT_EQ(image->text("id").toStdString(), *c.expected) << c.name;
        }
    }
}

TEST(ThumbnailRequest, AsksForTheThumbnailSquare) {
    FakePhotoLibrary library;
    EXPECT_TRUE(PhotoLibraryScanner::thumbnail(library, "p1").has_value());
    EXPECT_EQ(library.requests, std::vector<std::string>{"p1"});
    // One request, for photo p1, at a side of 360.
    EXPECT_EQ(library.requestedSides, std::vector<int>{360});
}

} // namespace
} // namespace ferrow
