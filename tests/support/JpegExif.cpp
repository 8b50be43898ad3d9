// The EXIF writing of the photo fixtures, kept apart from the test framework so that the
// benchmarks can write camera-like files too.
#include "support/PhotoFixtures.h"

#include <QBuffer>

#include <libexif/exif-data.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace ferrow::testsupport {
namespace {

// Adds a NUL-ended ASCII entry for `tag` to the given IFD; an empty text adds nothing, so unset
// fields stay out.
void addAscii(ExifData* data, ExifIfd ifd, ExifTag tag, const std::string& text) {
    if (text.empty()) {
        return;
    }
    ExifMem* memory = exif_mem_new_default();
    ExifEntry* entry = exif_entry_new_mem(memory);
    // The count includes the terminating NUL: "+02:00" gives a size and component count of 7.
    const auto size = static_cast<unsigned int>(text.size() + 1);
    entry->data = static_cast<unsigned char*>(exif_mem_alloc(memory, size));
    std::memcpy(entry->data, text.c_str(), size);
    entry->size = size;
    entry->components = size;
    entry->format = EXIF_FORMAT_ASCII;
    entry->tag = tag;
    exif_content_add_entry(data->ifd[ifd], entry);
    // The IFD holds its own reference to the entry, and the entry to its memory, so the local ones
    // are dropped.
    exif_entry_unref(entry);
    exif_mem_unref(memory);
}

void addOrientation(ExifData* data, int orientation) {
    if (orientation == 0) {
        return;
    }
    // Added before it is initialized, since exif_entry_initialize finds the byte order through the
    // entry's parent; orientation 0 writes no tag.
    ExifEntry* entry = exif_entry_new();
    exif_content_add_entry(data->ifd[EXIF_IFD_0], entry);
    exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
    exif_set_short(entry->data, exif_data_get_byte_order(data),
                   static_cast<ExifShort>(orientation));
    exif_entry_unref(entry);
}

} // namespace

ExifFields takenAt(std::string dateTimeOriginal, std::string offset) {
    ExifFields fields;
    fields.dateTimeOriginal = std::move(dateTimeOriginal);
    fields.offset = std::move(offset);
    return fields;
}

// Serializes little-endian EXIF data holding only the set fields; the six-byte header it starts
// with is what heicWithExif strips.
std::string exifBlock(const ExifFields& fields) {
    ExifData* data = exif_data_new();
    exif_data_set_byte_order(data, EXIF_BYTE_ORDER_INTEL);
    exif_data_set_data_type(data, EXIF_DATA_TYPE_COMPRESSED);
    addOrientation(data, fields.orientation);
    addAscii(data, EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, fields.dateTimeOriginal);
    addAscii(data, EXIF_IFD_EXIF, EXIF_TAG_SUB_SEC_TIME_ORIGINAL, fields.subSeconds);
    addAscii(data, EXIF_IFD_EXIF, EXIF_TAG_OFFSET_TIME_ORIGINAL, fields.offset);
    unsigned char* bytes = nullptr;
    unsigned int size = 0;
    exif_data_save_data(data, &bytes, &size);
    exif_data_unref(data);
    if (bytes == nullptr) {
        throw std::runtime_error("libexif wrote no EXIF data");
    }
    // The caller owns the serialized buffer, so it is copied, then freed.
    std::string block(reinterpret_cast<const char*>(bytes), size);
    std::free(bytes);
    return block;
}

std::string jpegWithExif(const QImage& image, const ExifFields& fields, int quality) {
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", quality)) {
        throw std::runtime_error("could not encode a JPEG");
    }
    const std::string exif = exifBlock(fields);
    // The big-endian length counts its own two bytes but not the marker: a 100-byte EXIF block
    // gives 102, written as 0x00 0x66.
    const auto length = static_cast<std::uint16_t>(exif.size() + 2);
    std::string segment = "\xFF\xE1";
    segment += static_cast<char>(length >> 8);
    segment += static_cast<char>(length & 0xFF);
    segment += exif;
    std::string jpeg(encoded.constData(), static_cast<std::size_t>(encoded.size()));
    // Behind the JFIF segment when there is one, as editors write it.
    std::size_t at = 2;
    // Insertion starts after the two-byte start-of-image marker; when an APP0 segment (0xE0)
    // follows, its length is skipped too, so a length of 16 puts the point at 20.
    if (jpeg.size() > 6 && static_cast<unsigned char>(jpeg[3]) == 0xE0) {
        at += 2 + ((std::size_t(static_cast<unsigned char>(jpeg[4])) << 8) |
                   static_cast<unsigned char>(jpeg[5]));
    }
    return jpeg.substr(0, at) + segment + jpeg.substr(at);
}

} // namespace ferrow::testsupport
