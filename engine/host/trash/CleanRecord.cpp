/*
 * Encodes and decodes the removal history as a JSON array of records. encodeHistory writes the
 * text by hand so that arbitrary bytes in paths and titles survive: valid UTF-8 passes through,
 * other bytes become lone surrogates U+DC80..U+DCFF, and bytesOf turns those back into raw bytes
 * after Qt's parser has read the file. decodeHistory is strict: one malformed record, entry or
 * identity rejects the whole file. Dates are stored as seconds since 2001, kinds as the names in
 * kindNames.
 */
#include "host/trash/CleanRecord.h"

#include "core/Sum.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QUuid>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

namespace ferrow {
namespace {

// 2001-01-01 00:00:00 UTC in seconds since the Unix epoch.
constexpr double referenceDate = 978307200.0;

// The names of the kinds in the history file.
constexpr std::array<std::pair<CleanRecord::Kind, std::string_view>, 6> kindNames{{
    {CleanRecord::Kind::emptiedTrash, "emptied-trash"},
    {CleanRecord::Kind::uninstalledPackage, "uninstalled-package"},
    {CleanRecord::Kind::uninstalledFlatpak, "uninstalled-flatpak"},
    {CleanRecord::Kind::removedLeftovers, "removed-leftovers"},
    {CleanRecord::Kind::removedStartupItem, "removed-startup-item"},
    {CleanRecord::Kind::uninstalledApp, "uninstalled-app"},
}};

// Linear search of the table; a kind missing from it gives an empty name.
std::string_view kindName(CleanRecord::Kind kind) {
    for (const auto& [each, name] : kindNames) {
        if (each == kind) {
            return name;
        }
    }
    return {};
}

// Unknown names, including the empty text of an absent kind, give nothing.
std::optional<CleanRecord::Kind> kindNamed(std::string_view name) {
    for (const auto& [kind, each] : kindNames) {
        if (each == name) {
            return kind;
        }
    }
    return std::nullopt;
}

// The length of the valid UTF-8 sequence at `at`, or 0 when the byte there starts none.
std::size_t utf8Sequence(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Callers keep `at` below text.size(); only the continuation bytes are bounds-checked.
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned minimum = 0;
    unsigned code = 0;
    // ASCII is one byte. For a lead of 110xxxxx, 1110xxxx or 11110xxx the low bits start the code
    // point; any other lead, such as a stray continuation byte, starts nothing.
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid.
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC gives (2 << 6 | 2) << 6 | 0x2C = 0x20AC.
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms (C0 80 for 0 falls below the minimum), values past U+10FFFF and encoded
    // surrogates are refused, so each surrogate escape that appendString writes stands for one raw
    // byte.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

void appendString(std::string& out, const std::string& text) {
    static constexpr char digits[] = "0123456789abcdef";
    out += '"';
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = utf8Sequence(text, at);
        if (length == 0) {
            // A byte outside UTF-8: kept as a lone low surrogate U+DC80..U+DCFF.
            out += "\\udc";
            out += digits[byte >> 4];
            out += digits[byte & 0x0F];
            ++at;
            continue;
        }
        // Quote and backslash are single ASCII bytes, so length is 1 here.
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte < 0x20) {
            out += "\\u00";
            out += digits[byte >> 4];
            out += digits[byte & 0x0F];
        } else {
            out.append(text, at, length);
        }
        at += length;
    }
    out += '"';
}

void appendNumber(std::string& out, double value) {
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so a date survives the round trip; 64 characters hold any such text.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Encodes one code point as UTF-8; bytesOf passes only non-surrogate units, combined pairs and
// U+FFFD.
void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The bytes of a decoded string; lone surrogates U+DC80..U+DCFF give back their raw byte.
std::string bytesOf(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        // A valid surrogate pair is one character above U+FFFF and is re-encoded as four UTF-8
        // bytes.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(unit, text.at(i + 1).unicode()));
            ++i;
        } else if (unit >= 0xDC80 && unit <= 0xDCFF) {
            // U+DC80..U+DCFF minus 0xDC00 is the byte 0x80..0xFF that appendString escaped.
            out += static_cast<char>(unit - 0xDC00);
        } else if (QChar::isSurrogate(unit)) {
            // Any other unpaired surrogate has no byte to restore and becomes U+FFFD.
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::optional<std::int64_t> wholeNumber(const QJsonValue& value) {
    // Only a number whose variant type is LongLong is accepted, so 1.5 or a string gives nothing.
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const QVariant variant = value.toVariant();
    if (variant.typeId() == QMetaType::LongLong) {
        return variant.toLongLong();
    }
    return std::nullopt;
}

// An unsigned number written as decimal digits in a string.
std::optional<std::uint64_t> digitsNumber(const QJsonValue& value) {
    if (!value.isString()) {
        return std::nullopt;
    }
    // from_chars takes no sign or blanks here, so "-1", " 7" and "" give nothing, as does a value
    // above 2^64 - 1.
    const std::string text = value.toString().toStdString();
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

std::optional<CleanRecord::Identity> decodeIdentity(const QJsonValue& value) {
    if (!value.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    const auto device = digitsNumber(object.value("device"));
    const auto inode = digitsNumber(object.value("inode"));
    const QJsonValue deleted = object.value("deleted");
    const QJsonValue bytes = object.value("bytes");
    // device, inode and the deletion text are required; bytes is optional but must be a whole
    // number when present.
    if (!device || !inode || !deleted.isString()) {
        return std::nullopt;
    }
    CleanRecord::Identity identity{*device, *inode, bytesOf(deleted.toString()), std::nullopt};
    if (!bytes.isUndefined()) {
        identity.bytes = wholeNumber(bytes);
        if (!identity.bytes) {
            return std::nullopt;
        }
    }
    return identity;
}

std::optional<CleanRecord::Entry> decodeEntry(const QJsonValue& value) {
    if (!value.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    const QJsonValue original = object.value("original");
    const auto size = wholeNumber(object.value("size"));
    const QJsonValue trashed = object.value("trashed");
    // original and a whole size are required; trashed may be a string, null or absent, null
    // reading like absent; part must be a boolean when given.
    if (!original.isString() || !size) {
        return std::nullopt;
    }
    CleanRecord::Entry entry;
    entry.original = bytesOf(original.toString());
    entry.size = *size;
    if (trashed.isString()) {
        entry.trashed = bytesOf(trashed.toString());
    } else if (!trashed.isUndefined() && !trashed.isNull()) {
        return std::nullopt;
    }
    const QJsonValue part = object.value("part");
    if (part.isBool()) {
        entry.part = part.toBool();
    } else if (!part.isUndefined()) {
        return std::nullopt;
    }
    const QJsonValue identity = object.value("identity");
    // An identity that is present but malformed rejects the entry instead of being dropped.
    if (!identity.isUndefined()) {
        entry.identity = decodeIdentity(identity);
        if (!entry.identity) {
            return std::nullopt;
        }
    }
    return entry;
}

std::optional<CleanRecord> decodeRecord(const QJsonValue& value) {
    if (!value.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value("id");
    const QJsonValue date = object.value("date");
    const QJsonValue title = object.value("title");
    const QJsonValue entries = object.value("entries");
    if (!id.isString() || !date.isDouble() || !title.isString() || !entries.isArray()) {
        return std::nullopt;
    }
    CleanRecord record;
    // The id must pass normalizedRecordID and is stored upper-case, as encodeHistory writes it
    // back.
    const auto normalized = normalizedRecordID(id.toString().toStdString());
    if (!normalized) {
        return std::nullopt;
    }
    record.id = *normalized;
    // Dates a clock can hold: roughly the years 1716 to 2286.
    const double seconds = date.toDouble();
    if (!std::isfinite(seconds) || std::fabs(seconds) > 9.0e9) {
        return std::nullopt;
    }
    // The stored value counts seconds from 2001, so 0 decodes to 978307200 seconds after the Unix
    // epoch, rounded to the clock's tick.
    const std::chrono::duration<double> sinceEpoch(referenceDate + seconds);
    record.date = std::chrono::system_clock::time_point(
        std::chrono::round<std::chrono::system_clock::duration>(sinceEpoch));
    record.title = bytesOf(title.toString());
    const QJsonValue kind = object.value("kind");
    const QJsonValue values = object.value("values");
    // kind must be text when given; values, when given, must be an array holding only texts.
    if (!kind.isUndefined() && !kind.isString()) {
        return std::nullopt;
    }
    if (!values.isUndefined()) {
        if (!values.isArray()) {
            return std::nullopt;
        }
        const QJsonArray texts = values.toArray();
        for (const auto& text : texts) {
            if (!text.isString()) {
                return std::nullopt;
            }
            record.values.push_back(bytesOf(text.toString()));
        }
    }
    // A kind of a later build is shown by its title, as a record without one.
    record.kind = kindNamed(kind.toString().toStdString());
    // Sizes whose total leaves the 64-bit range come from a damaged file, not from removals.
    std::int64_t total = 0;
    const QJsonArray items = entries.toArray();
    for (const auto& item : items) {
        auto entry = decodeEntry(item);
        // Each size is added with an overflow check; sizes of INT64_MAX and 1 in one record reject
        // it.
        if (!entry || __builtin_add_overflow(total, entry->size, &total)) {
            return std::nullopt;
        }
        record.entries.push_back(std::move(*entry));
    }
    return record;
}

} // namespace

std::int64_t CleanRecord::totalSize() const {
    // Adds the sizes of every entry, parts included.
    return sum(entries, [](const Entry& entry) { return entry.size; });
}

std::int64_t CleanRecord::itemCount() const {
    // Counts only entries whose part flag is false.
    return std::ranges::count(entries, false, &Entry::part);
}

bool CleanRecord::canPutBack() const {
    // Put Back is possible when at least one entry records where it lies in the Trash.
    return std::any_of(entries.begin(), entries.end(),
                       [](const Entry& entry) { return entry.trashed.has_value(); });
}

std::optional<std::string> normalizedRecordID(const std::string& text) {
    // The standard 36-character form only: 8-4-4-4-12 hexadecimal digits.
    if (text.size() != 36) {
        return std::nullopt;
    }
    const QUuid uuid = QUuid::fromString(QString::fromStdString(text));
    if (uuid.isNull() && text != "00000000-0000-0000-0000-000000000000") {
        return std::nullopt;
    }
    // Written upper-case without braces, so an id given in lower case is stored as its upper-case
    // form.
    return uuid.toString(QUuid::WithoutBraces).toUpper().toStdString();
}

std::string encodeHistory(const std::vector<CleanRecord>& records) {
    std::string out = "[";
    for (std::size_t r = 0; r < records.size(); ++r) {
        const CleanRecord& record = records[r];
        if (r > 0) {
            out += ',';
        }
        out += "{\"id\":";
        appendString(out, record.id);
        out += ",\"date\":";
        const std::chrono::duration<double> sinceEpoch = record.date.time_since_epoch();
        // Dates go out as seconds since 2001, the inverse of decodeRecord.
        appendNumber(out, sinceEpoch.count() - referenceDate);
        out += ",\"title\":";
        appendString(out, record.title);
        // kind and values are written only for a record with a known kind; a kindless record's
        // values are not written.
        if (record.kind) {
            out += ",\"kind\":";
            appendString(out, std::string(kindName(*record.kind)));
            out += ",\"values\":[";
            for (std::size_t v = 0; v < record.values.size(); ++v) {
                if (v > 0) {
                    out += ',';
                }
                appendString(out, record.values[v]);
            }
            out += ']';
        }
        out += ",\"entries\":[";
        for (std::size_t e = 0; e < record.entries.size(); ++e) {
            const CleanRecord::Entry& entry = record.entries[e];
            if (e > 0) {
                out += ',';
            }
            out += "{\"original\":";
            appendString(out, entry.original);
            if (entry.trashed) {
                out += ",\"trashed\":";
                appendString(out, *entry.trashed);
            }
            // size is a JSON integer, which wholeNumber reads back.
            out += ",\"size\":" + std::to_string(entry.size);
            if (const auto& identity = entry.identity) {
                // Device and inode go out as digit strings, which digitsNumber reads back without
                // passing through a double.
                out += ",\"identity\":{\"device\":\"" + std::to_string(identity->device) +
                       "\",\"inode\":\"" + std::to_string(identity->inode) + "\",\"deleted\":";
                appendString(out, identity->deletionDate);
                if (identity->bytes) {
                    out += ",\"bytes\":" + std::to_string(*identity->bytes);
                }
                out += '}';
            }
            // part is written only when true; when it is absent, decodeEntry leaves the field at
            // its default.
            if (entry.part) {
                out += ",\"part\":true";
            }
            out += '}';
        }
        out += "]}";
    }
    out += "]";
    return out;
}

std::optional<std::vector<CleanRecord>> decodeHistory(const std::string& bytes) {
    QJsonParseError error{};
    // fromRawData wraps the bytes without copying them; they stay alive for the whole parse, which
    // is all fromJson needs.
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        return std::nullopt;
    }
    std::vector<CleanRecord> records;
    const QJsonArray values = document.array();
    for (const auto& value : values) {
        auto record = decodeRecord(value);
        // One bad record rejects the whole history instead of being skipped.
        if (!record) {
            return std::nullopt;
        }
        records.push_back(std::move(*record));
    }
    return records;
}

} // namespace ferrow
