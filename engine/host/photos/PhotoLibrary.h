#pragma once

#include <QImage>

#include <memory>
#include <optional>
#include <string>

namespace ferrow {

namespace detail {
struct ThumbnailState;
struct ThumbnailFinisher;
} // namespace detail

// The library's side of one thumbnail request. The library hands results to it from any thread,
// during or after `PhotoLibrary::requestThumbnail`; copies share one request.
//
// The request is answered exactly once: a provisional (degraded) result that carries an image is
// ignored, the first other result answers it (with its image, or with no image), and everything
// after that is ignored. `finish()`, or dropping the last copy of the reply, ends the request:
// when nothing answered it by then, it is answered with no image. So a library that only ever
// delivers provisional images, or delivers twice, still completes the request exactly once.
class ThumbnailReply {
public:
    // Hands over one result; an absent or null image means the library has no image.
    void deliver(std::optional<QImage> image, bool isDegraded) const;
    // Tells that no further result will come.
    void finish() const;

private:
    friend struct ThumbnailRequest;
    ThumbnailReply() = default;
    std::shared_ptr<detail::ThumbnailState> state_;
    std::shared_ptr<detail::ThumbnailFinisher> finisher_;
};

// The asker's side of one thumbnail request.
class ThumbnailAnswer {
public:
    // Waits until the request is answered or ends; the image, or nothing.
    std::optional<QImage> wait() const;

private:
    friend struct ThumbnailRequest;
    std::shared_ptr<detail::ThumbnailState> state_;
};

// One thumbnail request: the reply goes to the library, the answer stays with the asker (who must
// not keep a copy of the reply, or the request could not end by dropping it).
struct ThumbnailRequest {
    ThumbnailRequest();
    ThumbnailReply reply;
    ThumbnailAnswer answer;
};

// The photo library as the look-alike phase and the blur test see it: a source of small
// thumbnails by local identifier.
class PhotoLibrary {
public:
    // The side of the square that thumbnails are fitted into (aspect kept).
    static constexpr int thumbnailSide = 360;

    virtual ~PhotoLibrary() = default;

    // Asks for a thumbnail of the asset with this local identifier, fitted inside `maxSide` x
    // `maxSide` with its aspect ratio kept, made quickly from what the library has on this
    // computer (never from the network). Results go to `reply` (see ThumbnailReply), on any
    // thread; the library must finish or drop the reply once it has nothing more to deliver.
    virtual void requestThumbnail(const std::string& localIdentifier, int maxSide,
                                  ThumbnailReply reply) = 0;
};

} // namespace ferrow
