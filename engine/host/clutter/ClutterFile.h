#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ferrow {

// One file on disk as the My Clutter scans report it.
struct ClutterFile {
    // What a file holds, judged by its name extension (for the kind filter and column).
    enum class Kind { video, image, audio, archive, document, disk, other };

    static constexpr std::array<Kind, 7> allKinds{Kind::video,   Kind::image,    Kind::audio,
                                                  Kind::archive, Kind::document, Kind::disk,
                                                  Kind::other};

    // "video", "image", ... : the stored form.
    static std::string_view rawValue(Kind kind);
    // "Video", "Image", ... : the displayed form.
    static std::string_view title(Kind kind);
    // The kind of an exact raw value; nothing for any other text (letter case included).
    static std::optional<Kind> kindFromRawValue(std::string_view raw);
    // The kind of a lower-case extension ("mov", "tar", "raw-disk"); `other` for anything else.
    static Kind kindFromExtension(std::string_view extension);
    // The extension of the last path component: the text after its last ".", empty when there is
    // none or the name only begins with "." (".profile").
    static std::string_view pathExtension(std::string_view path);

    std::string url;       // the file's path as the walk formed it
    std::int64_t size = 0; // allocated bytes, never the logical length
    std::chrono::system_clock::time_point modified;
    std::chrono::system_clock::time_point accessed;

    // Identity in lists and selections.
    const std::string& id() const { return url; }
    // The kind of the path's extension, lower-cased.
    Kind kind() const;

    bool operator==(const ClutterFile&) const = default;
};

} // namespace ferrow

template <> struct std::hash<ferrow::ClutterFile> {
    std::size_t operator()(const ferrow::ClutterFile& file) const noexcept;
};
