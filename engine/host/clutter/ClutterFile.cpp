/*
 * Maps each file kind to its stored name, its displayed title and its name extensions through one
 * static table, and finds a ClutterFile's kind from its path. The path's last-component extension
 * is lower-cased in ASCII and then looked up row by row in the table. It also hashes a ClutterFile
 * from the same four fields that its equality compares.
 */
#include "host/clutter/ClutterFile.h"

#include "core/HashCombine.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace ferrow {
namespace {

using Kind = ClutterFile::Kind;

// One row of the kind table: the kind, its stored and displayed names, and the lower-case
// extensions that select it.
struct KindNames {
    Kind kind;
    std::string_view raw;
    std::string_view title;
    std::initializer_list<std::string_view> extensions;
};

// No extension is listed twice; "raw" is an image, "raw-disk" a disk.
const std::array<KindNames, 7>& kindTable() {
    // Rows must stay in the order of the Kind enumerators, because names() indexes this array by
    // the enumerator's value.
    static const std::array<KindNames, 7> table{{
        {Kind::video, "video", "Video", {"mov", "mp4", "m4v", "mkv", "avi", "webm", "braw", "mts"}},
        {Kind::image,
         "image",
         "Image",
         {"jpg", "jpeg", "png", "heic", "tif", "tiff", "raw", "cr2", "nef", "arw", "dng", "psd",
          "gif", "webp"}},
        {Kind::audio, "audio", "Audio", {"mp3", "wav", "aiff", "aif", "flac", "m4a", "caf"}},
        {Kind::archive,
         "archive",
         "Archive",
         {"zip", "rar", "7z", "tar", "gz", "xip", "tgz", "bz2", "xz"}},
        {Kind::document,
         "document",
         "Document",
         {"pdf", "key", "pages", "numbers", "doc", "docx", "ppt", "pptx", "xls", "xlsx", "sketch",
          "fig", "ai"}},
        {Kind::disk,
         "disk",
         "Disk",
         {"dmg", "iso", "img", "vmdk", "vdi", "qcow2", "raw-disk", "sparseimage", "sparsebundle"}},
        {Kind::other, "other", "Other", {}},
    }};
    return table;
}

const KindNames& names(Kind kind) {
    // For example, Kind::audio has the value 2 and so reads the third row.
    return kindTable()[static_cast<std::size_t>(kind)];
}

std::string asciiLowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        // Only A–Z change, so "MOV" becomes "mov", while bytes outside ASCII, such as those of
        // UTF-8 letters, pass through unchanged.
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

} // namespace

std::string_view ClutterFile::rawValue(Kind kind) {
    return names(kind).raw;
}

std::string_view ClutterFile::title(Kind kind) {
    return names(kind).title;
}

std::optional<Kind> ClutterFile::kindFromRawValue(std::string_view raw) {
    for (const KindNames& entry : kindTable()) {
        if (entry.raw == raw) {
            return entry.kind;
        }
    }
    return std::nullopt;
}

Kind ClutterFile::kindFromExtension(std::string_view extension) {
    // The first row that lists the extension exactly wins; the `other` row lists none, so anything
    // unmatched reaches the final return.
    for (const KindNames& entry : kindTable()) {
        if (std::find(entry.extensions.begin(), entry.extensions.end(), extension) !=
            entry.extensions.end()) {
            return entry.kind;
        }
    }
    return Kind::other;
}

std::string_view ClutterFile::pathExtension(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // Examples: "/a/b.tar.gz" gives "gz"; "/a.b/c" gives empty, because only the last component is
    // searched; ".profile" gives empty; and "notes." gives the empty text after its dot.
    if (dot == std::string_view::npos || dot == 0) {
        return {};
    }
    return name.substr(dot + 1);
}

Kind ClutterFile::kind() const {
    // For example, "/x/Clip.MOV" gives "MOV", then "mov", then video.
    return kindFromExtension(asciiLowercase(pathExtension(url)));
}

} // namespace ferrow

std::size_t
std::hash<ferrow::ClutterFile>::operator()(const ferrow::ClutterFile& file) const noexcept {
    // Folds in the same four fields that operator== compares, so equal files always hash equal.
    std::size_t seed = std::hash<std::string>{}(file.url);
    ferrow::hashCombine(seed, std::hash<std::int64_t>{}(file.size));
    ferrow::hashCombine(seed, std::hash<std::int64_t>{}(file.modified.time_since_epoch().count()));
    ferrow::hashCombine(seed, std::hash<std::int64_t>{}(file.accessed.time_since_epoch().count()));
    return seed;
}
