/*
 * Describes a launchd item. The three domains are read from one table indexed by the enum value.
 * owner() picks a display owner from the item's name, its program's app bundle or its label, and
 * programMissing and brokenReason check the program path the same way. A hash over the item's
 * fields lets it serve as a key in unordered containers.
 */
#include "host/launch/LaunchItem.h"

#include "core/HashCombine.h"
#include "core/Paths.h"
#include "platform/HomePaths.h"
#include "platform/fs/PathChecks.h"

#include <QChar>
#include <QList>
#include <QString>

namespace ferrow {
namespace {

// Every letter that follows a non-letter in title case, every other letter in lower case.
std::string capitalized(const std::string& text) {
    // Converting to UCS-4 treats a character outside the BMP as one code point; for example,
    // "GOOGLE" gives "Google" and "my-app" gives "My-App".
    const auto codePoints = QString::fromStdString(text).toUcs4();
    std::u32string result;
    result.reserve(static_cast<std::size_t>(codePoints.size()));
    bool afterLetter = false;
    for (const char32_t codePoint : codePoints) {
        const bool letter = QChar::isLetter(codePoint);
        result.push_back(!letter       ? codePoint
                         : afterLetter ? QChar::toLower(codePoint)
                                       : QChar::toTitleCase(codePoint));
        afterLetter = letter;
    }
    return QString::fromStdU32String(result).toStdString();
}

struct DomainRow {
    LaunchItem::Domain domain;
    std::string_view rawValue;
    std::string_view title;
    std::string_view folder;
};

// In the order of `LaunchItem::allCases`.
constexpr DomainRow domainTable[] = {
    {LaunchItem::Domain::userAgent, "userAgent", "Your startup items", "~/Library/LaunchAgents"},
    {LaunchItem::Domain::globalAgent, "globalAgent", "Startup items for all users",
     "/Library/LaunchAgents"},
    {LaunchItem::Domain::globalDaemon, "globalDaemon", "System services", "/Library/LaunchDaemons"},
};

// The enum's value is the index, so row i must hold the enumerator whose value is i.
const DomainRow& row(LaunchItem::Domain domain) {
    return domainTable[static_cast<std::size_t>(domain)];
}

} // namespace

std::string_view LaunchItem::rawValue(Domain domain) {
    return row(domain).rawValue;
}

// Exact, case-sensitive match against each row; an unknown text gives nothing.
std::optional<LaunchItem::Domain> LaunchItem::domainFromRawValue(std::string_view rawValue) {
    for (const DomainRow& row : domainTable) {
        if (row.rawValue == rawValue) {
            return row.domain;
        }
    }
    return std::nullopt;
}

std::string_view LaunchItem::title(Domain domain) {
    return row(domain).title;
}

std::string_view LaunchItem::folder(Domain domain) {
    return row(domain).folder;
}

bool LaunchItem::needsAdmin(Domain domain) {
    return domain == Domain::globalDaemon;
}

// Takes the first that applies: the name; else the app bundle in the program path
// ("/Applications/Foo.app/Contents/MacOS/foo" gives "Foo"); else the second dot piece of the
// label, capitalized ("com.example.helper" gives "Example").
std::string LaunchItem::owner() const {
    if (name) {
        return *name;
    }
    if (program) {
        if (const auto bundleEnd = program->find(".app/"); bundleEnd != std::string::npos) {
            return paths::lastComponent(std::string_view(*program).substr(0, bundleEnd));
        }
    }
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // Empty pieces between dots are skipped, so "..a" yields one piece and the label itself is
    // returned; an empty label yields none.
    while (start <= label.size()) {
        const std::size_t end = std::min(label.find('.', start), label.size());
        if (end > start) {
            pieces.push_back(label.substr(start, end - start));
        }
        start = end + 1;
    }
    return pieces.size() >= 2 ? capitalized(pieces[1]) : label;
}

bool LaunchItem::programMissing() const {
    return uninstalledProgram || (program && !paths::exists(*program));
}

// An uninstalled program takes precedence over a missing path, matching the order in
// programMissing.
std::optional<std::string> LaunchItem::brokenReason() const {
    if (uninstalledProgram) {
        return "Its program " + *uninstalledProgram + " is not installed.";
    }
    if (program && !paths::exists(*program)) {
        return "Its program " + paths::abbreviatedPath(*program) + " no longer exists.";
    }
    return std::nullopt;
}

} // namespace ferrow

std::size_t
std::hash<ferrow::LaunchItem>::operator()(const ferrow::LaunchItem& item) const noexcept {
    std::size_t seed = 0;
    for (const std::string* text : {&item.url, &item.label}) {
        ferrow::hashCombine(seed, std::hash<std::string>{}(*text));
    }
    ferrow::hashCombine(seed, std::hash<std::string>{}(item.program.value_or(std::string())));
    // Hashed apart from the text, so an absent program and an empty one differ.
    ferrow::hashCombine(seed, item.program.has_value());
    ferrow::hashCombine(seed,
                        std::hash<std::string>{}(item.uninstalledProgram.value_or(std::string())));
    ferrow::hashCombine(seed, static_cast<std::size_t>(item.domain));
    // The load state takes two bits, so true, false and unknown give 8, 16 and 0.
    ferrow::hashCombine(seed, (item.runAtLoad ? 1u : 0u) | (item.keepAlive ? 2u : 0u) |
                                  (item.isDisabled ? 4u : 0u) |
                                  (item.isLoaded ? (*item.isLoaded ? 8u : 16u) : 0u));
    ferrow::hashCombine(seed, static_cast<std::size_t>(item.source));
    ferrow::hashCombine(seed, std::hash<std::string>{}(item.name.value_or(std::string())));
    ferrow::hashCombine(seed, std::hash<std::string>{}(item.runningState.value_or(std::string())));
    return seed;
}
