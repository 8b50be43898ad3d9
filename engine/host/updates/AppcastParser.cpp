/*
 * Parses an update feed with a Qt stream reader. Its start, text and end events are turned into
 * calls that build one Version per `item`, and the greatest one by compareVersions is returned.
 * The per-item fields are reset when an `item` starts and read when it ends, so items are taken
 * one after another, never nested. `versions_` only grows, which is why one parser serves one
 * feed.
 */
#include "host/updates/AppcastParser.h"

#include "host/updates/VersionOrder.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QXmlStreamReader>

namespace ferrow {
namespace {

std::optional<std::string> attribute(const std::vector<std::pair<std::string, std::string>>& list,
                                     std::string_view name) {
    // When a name repeats, the first attribute with that name wins.
    for (const auto& [key, value] : list) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

// The text as a URL when it forms one (relative ones included), as the feed wrote it.
std::optional<std::string> formedURL(const std::string& text) {
    if (text.empty() || !QUrl(QString::fromStdString(text), QUrl::StrictMode).isValid()) {
        return std::nullopt;
    }
    return text;
}

std::string trimmed(const std::string& text) {
    return QString::fromStdString(text).trimmed().toStdString();
}

} // namespace

void AppcastParser::didStartElement(
    const std::string& name, const std::vector<std::pair<std::string, std::string>>& attributes) {
    // This is cleared at any end tag, so text is collected only between a start tag and the next
    // start or end tag.
    currentElement_ = name;
    if (name == "item") {
        currentShort_.clear();
        currentLink_.reset();
        enclosureVersion_.reset();
    } else if (name == "enclosure") {
        // The enclosure's short version is preferred over its build version. With several
        // enclosures in one item, the last one's version stands, and so does its link when it has
        // a url.
        enclosureVersion_ = attribute(attributes, "sparkle:shortVersionString");
        if (!enclosureVersion_) {
            enclosureVersion_ = attribute(attributes, "sparkle:version");
        }
        if (const auto url = attribute(attributes, "url")) {
            // A url that does not form a URL clears the link rather than keeping an earlier one.
            currentLink_ = formedURL(*url);
        }
    }
}

void AppcastParser::foundCharacters(std::string_view characters) {
    if (currentElement_ == "sparkle:shortVersionString") {
        // Appended, since the reader may deliver one element's text in several pieces.
        currentShort_ += characters;
    }
}

void AppcastParser::didEndElement(const std::string& name) {
    if (name == "item") {
        std::string version = trimmed(currentShort_);
        // The item's own `sparkle:shortVersionString` text, trimmed, wins over the enclosure's
        // attributes, which are taken untrimmed; an item with neither is dropped.
        if (version.empty() && enclosureVersion_) {
            version = *enclosureVersion_;
        }
        if (!version.empty()) {
            versions_.push_back({std::move(version), currentLink_});
        }
    }
    currentElement_.clear();
}

std::optional<AppcastParser::Version> AppcastParser::latestVersion(std::string_view bytes) {
    QXmlStreamReader reader(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // Names are matched with their prefixes as the feed writes them.
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            std::vector<std::pair<std::string, std::string>> attributes;
            for (const auto& attribute : reader.attributes()) {
                attributes.emplace_back(attribute.qualifiedName().toString().toStdString(),
                                        attribute.value().toString().toStdString());
            }
            didStartElement(reader.qualifiedName().toString().toStdString(), attributes);
            break;
        }
        case QXmlStreamReader::Characters:
            // Character data of CDATA sections is not collected.
            if (!reader.isCDATA()) {
                foundCharacters(reader.text().toString().toStdString());
            }
            break;
        case QXmlStreamReader::EndElement:
            didEndElement(reader.qualifiedName().toString().toStdString());
            break;
        default:
            break;
        }
    }
    if (versions_.empty()) {
        return std::nullopt;
    }
    const Version* best = &versions_.front();
    for (const Version& candidate : versions_) {
        if (compareVersions(best->version, candidate.version) < 0) {
            best = &candidate;
        }
    }
    return *best;
}

} // namespace ferrow
