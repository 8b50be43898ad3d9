#pragma once

#include <QImage>

#include <optional>
#include <string>

class QIODevice;

namespace ferrow {

// Decodes an image into a thumbnail that fits inside `maxSide` x `maxSide` (aspect kept, never
// enlarged), turned upright by its orientation tag. Decoders that can (JPEG) decode straight at
// a reduced scale. The reader's allocation limit stays in force: an image the reader refuses to
// allocate, like one it cannot read, gives nothing.
std::optional<QImage> decodeThumbnail(QIODevice& device, int maxSide);
std::optional<QImage> decodeThumbnail(const std::string& path, int maxSide);

} // namespace ferrow
