/*
 * Exercises decodeThumbnail on images that Qt encodes into memory. encoded writes a generated
 * scene in a given format, optionally tagged with an orientation, and decode feeds those bytes
 * back through a read-only QBuffer with a largest side of 360 by default. The tests check that the
 * result fits the square with its aspect kept and is turned upright. They also check that
 * unreadable input or a zero side gives nothing, and that the reader's global allocation limit is
 * kept. Finally, the path overload must read raw byte paths while refusing folders, missing files
 * and pipes.
 */
#include "support/GeneratedImages.h"

#include "host/photos/ThumbnailDecoder.h"

#include "support/TempDir.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace ferrow {
namespace {

using namespace testsupport;

QByteArray encoded(const QImage& image, const char* format,
                   QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // The transformation is written as a tag in the file, not applied to the pixels, so the
    // decoder has to apply it itself.
    writer.setTransformation(turn);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

std::optional<QImage> decode(QByteArray bytes, int maxSide = 360) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return decodeThumbnail(buffer, maxSide);
}

struct SizeCase {
    const char* format;
    QSize source;
    QSize expected;
};

TEST(ThumbnailDecoder, FitsTheSquareKeepingTheAspect) {
    // The longer side becomes 360 and the other follows: 1600x1200 scales by 0.225 to 360x270.
    // Pictures already inside the square, like 300x200, are not enlarged, and 4000x10 gives 0.9
    // rows, kept as 1.
    const std::vector<SizeCase> cases{
        {"JPEG", {1600, 1200}, {360, 270}}, {"JPEG", {1200, 1600}, {270, 360}},
        {"PNG", {1600, 1200}, {360, 270}},  {"PNG", {300, 200}, {300, 200}},
        {"PNG", {360, 360}, {360, 360}},    {"PNG", {4000, 10}, {360, 1}},
    };
    for (const auto& c : cases) {
        const auto image =
            decode(encoded(generatedScene(3, c.source.width(), c.source.height()), c.format));
        ASSERT_TRUE(image.has_value()) << c.format << " " << c.source.width();
        EXPECT_EQ(image->size(), c.expected) << c.format << " " << c.source.width();
    }
}

TEST(ThumbnailDecoder, TurnsThePictureUpright) {
    // The 800x400 picture is tagged to turn a quarter, so upright it is 400x800, which fits the
    // square as 180x360.
    const auto image = decode(
        encoded(generatedScene(4, 800, 400), "JPEG", QImageIOHandler::TransformationRotate90));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), QSize(180, 360));
}

TEST(ThumbnailDecoder, UnreadableInputGivesNothing) {
    EXPECT_EQ(decode(QByteArray()), std::nullopt);
    EXPECT_EQ(decode(QByteArray("not an image at all")), std::nullopt);
    // Cut to twenty bytes, the PNG ends inside its header.
    QByteArray truncatedHeader = encoded(generatedScene(5, 64, 64), "PNG").left(20);
    EXPECT_EQ(decode(truncatedHeader), std::nullopt);
    // A largest side of zero yields nothing even for a good image.
    EXPECT_EQ(decode(encoded(generatedScene(5, 64, 64), "PNG"), 0), std::nullopt);
}

TEST(ThumbnailDecoder, KeepsTheReadersAllocationLimit) {
    // Small enough to be read at full size, which needs about 4.8 MB.
    const QByteArray png = encoded(generatedScene(6, 1200, 1000), "PNG");
    // The limit is global to QImageReader, so it is restored right after the refused decode,
    // before the check and the second decode run.
    const int previous = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1); // megabytes
    // A side of 2000 asks for no scaling, so the whole image must be allocated and the 1 MB limit
    // refuses it; the decoder has to keep the limit rather than lift it.
    const auto refused = decode(png, 2000);
    QImageReader::setAllocationLimit(previous);
    EXPECT_EQ(refused, std::nullopt);
    // Under the restored limit the same bytes decode, so the refusal came from the limit alone.
    EXPECT_TRUE(decode(png, 2000).has_value());
}

TEST(ThumbnailDecoder, ReadsRegularFilesByTheirRawPath) {
    TempDir dir;
    const std::string odd = dir / "caf\xe9 \xff.jpg"; // not valid UTF-8
    const QByteArray jpeg = encoded(generatedScene(7, 640, 480), "JPEG");
    writeFile(odd, std::string_view(jpeg.constData(), std::size_t(jpeg.size())));
    const auto image = decodeThumbnail(odd, 360);
    ASSERT_TRUE(image.has_value());
    // 640x480 scales by 0.5625 to 360x270.
    EXPECT_EQ(image->size(), QSize(360, 270));

    // A missing file and a folder both yield nothing.
    EXPECT_EQ(decodeThumbnail(dir / "missing.jpg", 360), std::nullopt);
    EXPECT_EQ(decodeThumbnail(dir.path(), 360), std::nullopt);
    const std::string pipe = dir / "pipe.jpg";
    // mkfifo makes a named pipe that no one writes to.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(decodeThumbnail(pipe, 360), std::nullopt); // returns at once, does not block
}

} // namespace
} // namespace ferrow
