/*
 * The shared state of one thumbnail request. The reply copies and the answer hold one
 * `ThumbnailState`. The `ThumbnailFinisher` is held only by the reply copies, so destroying the
 * last copy answers with nothing. `answer` ignores every call after the first, which makes later
 * results harmless.
 */
#include "host/photos/PhotoLibrary.h"

#include <condition_variable>
#include <mutex>

namespace ferrow {

namespace detail {

struct ThumbnailState {
    std::mutex mutex;
    std::condition_variable answeredChanged;
    bool answered = false;
    std::optional<QImage> image;

    void answer(std::optional<QImage> result) {
        {
            const std::lock_guard lock(mutex);
            if (answered) {
                return;
            }
            answered = true;
            // A null image is stored as no image.
            if (result && !result->isNull()) {
                image = std::move(result);
            }
        }
        // Notifies after releasing the lock, so woken waiters can take the mutex at once.
        answeredChanged.notify_all();
    }
};

// Held by the reply copies only: when the last copy goes, the request ends.
struct ThumbnailFinisher {
    explicit ThumbnailFinisher(std::shared_ptr<ThumbnailState> answered)
        : state(std::move(answered)) {}
    ThumbnailFinisher(const ThumbnailFinisher&) = delete;
    ThumbnailFinisher& operator=(const ThumbnailFinisher&) = delete;
    // Answers with nothing, which is ignored if a result already arrived.
    ~ThumbnailFinisher() { state->answer(std::nullopt); }

    std::shared_ptr<ThumbnailState> state;
};

} // namespace detail

ThumbnailRequest::ThumbnailRequest() {
    auto state = std::make_shared<detail::ThumbnailState>();
    reply.state_ = state;
    reply.finisher_ = std::make_shared<detail::ThumbnailFinisher>(state);
    answer.state_ = std::move(state);
}

void ThumbnailReply::deliver(std::optional<QImage> image, bool isDegraded) const {
    const bool hasImage = image && !image->isNull();
    // A degraded result without an image still answers the request, with nothing.
    if (isDegraded && hasImage) {
        return;
    }
    state_->answer(std::move(image));
}

void ThumbnailReply::finish() const {
    state_->answer(std::nullopt);
}

std::optional<QImage> ThumbnailAnswer::wait() const {
    std::unique_lock lock(state_->mutex);
    // The predicate also covers an answer given before `wait` was called.
    state_->answeredChanged.wait(lock, [this] { return state_->answered; });
    return state_->image;
}

} // namespace ferrow
