/*
 * Parses key files into an ordered list of group, key and value entries, which value, values and
 * localizedValue search by exact group and key, so the choice among duplicates is made at lookup
 * time by syntax_, not while parsing. read and readText share one size-bounded read of a regular
 * file. The free functions work on single values taken from such a file: they undo escapes, match
 * locale suffixes, split command lines and find the program. withKey edits the raw text line by
 * line instead of a parsed KeyFile, so comments and layout outside the changed key are kept.
 */
#include "platform/desktop/KeyFile.h"

#include "core/Text.h"
#include "platform/Environment.h"
#include "platform/fs/RegularFile.h"

#include <algorithm>

namespace ferrow::platform {
namespace {

constexpr std::string_view blanks = " \t";

// Desktop entries and unit files trim spaces and tabs only.
std::string_view trimmed(std::string_view text) {
    return ferrow::trimmed(text, blanks);
}

// The lines of a text, line feeds and a carriage return before them removed.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> result = ferrow::lines(text);
    for (std::string_view& line : result) {
        // Removing the carriage return lets files with CRLF line ends parse the same as files with
        // line feeds only.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
    }
    return result;
}

// The group a header line names: "[Desktop Entry]" gives "Desktop Entry".
std::optional<std::string_view> headerGroup(std::string_view line) {
    const std::string_view text = trimmed(line);
    // After trimming, a line must be at least "[]": "[]" itself gives an empty group name, and
    // text after the closing bracket ("[A] x") means it is no header.
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') {
        return std::nullopt;
    }
    return text.substr(1, text.size() - 2);
}

// The key of a "Key=Value" line, trimmed; nothing for any other line.
std::optional<std::string_view> lineKey(std::string_view line) {
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    // Blanks around the key are dropped, so " Name = x" has the key "Name"; a line starting with
    // "=" has no key.
    const std::string_view key = trimmed(line.substr(0, equals));
    if (key.empty()) {
        return std::nullopt;
    }
    return key;
}

bool isComment(std::string_view line, KeyFile::Syntax syntax) {
    const std::string_view text = trimmed(line);
    // Blank lines count as comments too, so both parse and withKey skip them.
    return text.empty() || text.front() == '#' ||
           (syntax == KeyFile::Syntax::unitFile && text.front() == ';');
}

// Entries are often links (into a package's own folder); what a link leads to must still be a
// regular file.
std::optional<std::string> readSmallFile(const std::string& path) {
    return readRegularFile(path, KeyFile::maximumBytes, LastLink::follow);
}

} // namespace

KeyFile KeyFile::parse(std::string_view text, Syntax syntax) {
    KeyFile file;
    file.syntax_ = syntax;
    const std::vector<std::string_view> all = lines(text);
    std::optional<std::string> group;
    for (std::size_t index = 0; index < all.size(); ++index) {
        // The line is copied because joining continuation lines needs a string the loop can grow.
        std::string line(all[index]);
        if (syntax == Syntax::unitFile) {
            // A trailing backslash joins the next line, read as one blank.
            while (line.ends_with('\\') && index + 1 < all.size()) {
                // The backslash turns into a blank and the next line is appended untrimmed, and
                // index moves past that line so it is not read again.
                line.back() = ' ';
                line += all[++index];
            }
        }
        if (isComment(line, syntax)) {
            continue;
        }
        if (const auto header = headerGroup(line)) {
            // A repeated header reopens its group: groups_ keeps the name once, and the later
            // lines add entries to the same group.
            group = std::string(*header);
            if (std::find(file.groups_.begin(), file.groups_.end(), *group) == file.groups_.end()) {
                file.groups_.push_back(*group);
            }
            continue;
        }
        const auto key = lineKey(line);
        // Lines before the first header and lines without a key are passed over.
        if (!group || !key) {
            continue;
        }
        // The value is everything after the first "=", trimmed, so "Exec=a=b" gives the key "Exec"
        // and the value "a=b".
        const std::string_view value = trimmed(std::string_view(line).substr(line.find('=') + 1));
        file.entries_.push_back({*group, std::string(*key), std::string(value)});
    }
    return file;
}

std::optional<std::string> KeyFile::readText(const std::string& path) {
    return readSmallFile(path);
}

std::optional<KeyFile> KeyFile::read(const std::string& path, Syntax syntax) {
    const auto text = readSmallFile(path);
    if (!text) {
        return std::nullopt;
    }
    return parse(*text, syntax);
}

std::vector<std::string> KeyFile::values(std::string_view group, std::string_view key) const {
    std::vector<std::string> found;
    for (const Entry& entry : entries_) {
        // The comparison is exact, so "Name" does not match "Name[de]".
        if (entry.group == group && entry.key == key) {
            found.push_back(entry.value);
        }
    }
    return found;
}

std::optional<std::string> KeyFile::value(std::string_view group, std::string_view key) const {
    std::vector<std::string> found = values(group, key);
    if (found.empty()) {
        return std::nullopt;
    }
    return syntax_ == Syntax::desktopEntry ? found.back() : found.front();
}

std::optional<std::string> KeyFile::localizedValue(std::string_view group, std::string_view key,
                                                   const std::vector<std::string>& locales) const {
    for (const std::string& locale : locales) {
        // For the locale "de_DE" the key looked up is "Name[de_DE]", and value() still picks among
        // duplicates by syntax.
        const std::string translated = std::string(key) + "[" + locale + "]";
        if (auto found = value(group, translated); found && !found->empty()) {
            return found;
        }
    }
    // No locale matched with a non-empty value, so the plain key is used.
    return value(group, key);
}

bool KeyFile::hasGroup(std::string_view group) const {
    return std::find(groups_.begin(), groups_.end(), group) != groups_.end();
}

bool desktopBoolean(const std::optional<std::string>& value) {
    return value && *value == "true";
}

std::string desktopUnescaped(std::string_view value) {
    std::string text;
    text.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as written.
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's':
            text += ' ';
            break;
        case 'n':
            text += '\n';
            break;
        case 't':
            text += '\t';
            break;
        case 'r':
            text += '\r';
            break;
        case '\\':
            text += '\\';
            break;
        // An unknown escape is kept as both characters, so "\x" stays "\x".
        default:
            text += '\\';
            text += value[i];
        }
    }
    return text;
}

std::vector<std::string> desktopLocales(const std::vector<std::string>& languages) {
    std::vector<std::string> locales;
    const auto add = [&locales](std::string locale) {
        // Empty suffixes and repeats are dropped, so ["de_DE", "de_AT"] gives "de_DE", "de",
        // "de_AT".
        if (!locale.empty() && std::find(locales.begin(), locales.end(), locale) == locales.end()) {
            locales.push_back(std::move(locale));
        }
    };
    for (const std::string& name : languages) {
        // lang_COUNTRY.ENCODING@MODIFIER: the encoding plays no part.
        const std::size_t at = name.find('@');
        const std::string modifier = at == std::string::npos ? std::string() : name.substr(at);
        // The base ends at the first "." or "@"; with neither, the min of two npos keeps the whole
        // name. Traced on "sr_RS.UTF-8@latin": at is 11 and the dot is at 5, so base is "sr_RS",
        // lang is "sr" and modifier is "@latin".
        const std::string base = name.substr(0, std::min(name.find('.'), at));
        const std::string lang = base.substr(0, base.find('_'));
        // "C.UTF-8" yields the lang "C", and so no suffixes at all.
        if (lang.empty() || lang == "C" || lang == "POSIX") {
            continue;
        }
        if (!modifier.empty()) {
            add(base + modifier);
        }
        add(base);
        if (!modifier.empty()) {
            add(lang + modifier);
        }
        add(lang);
    }
    return locales;
}

std::optional<std::string> desktopEntryName(const KeyFile& file, std::string_view group) {
    // The locales are rebuilt from the current Environment on every call.
    const auto name =
        file.localizedValue(group, "Name", desktopLocales(Environment::current()->languages));
    if (!name || name->empty()) {
        return std::nullopt;
    }
    return desktopUnescaped(*name);
}

std::optional<std::string> desktopEntryName(const std::string& path) {
    const auto file = KeyFile::read(path, KeyFile::Syntax::desktopEntry);
    if (!file) {
        return std::nullopt;
    }
    return desktopEntryName(*file);
}

std::vector<std::string> commandWords(std::string_view value) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // Inside double quotes, a backslash takes the next character literally; inside single
        // quotes, every character up to the closing quote is literal.
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            } else if (c == '\\' && quote == '"' && i + 1 < value.size()) {
                word += value[++i];
            } else {
                word += c;
            }
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord) {
                words.push_back(std::move(word));
                word.clear();
                inWord = false;
            }
            continue;
        }
        // Setting inWord before the quote check keeps an empty quoted word, so '' yields one empty
        // word.
        inWord = true;
        if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '\\' && i + 1 < value.size()) {
            // Outside quotes, a backslash makes the next character, a blank included, part of the
            // word; a lone final backslash is kept.
            word += value[++i];
        } else {
            word += c;
        }
    }
    if (quote != 0) {
        return {};
    }
    if (inWord) {
        words.push_back(std::move(word));
    }
    // Field codes ("%f", "%U", ...) stand for what the launcher fills in; "%%" is a percent sign.
    std::vector<std::string> kept;
    for (std::string& each : words) {
        // Only a whole two-character word is a field code: "%U" is dropped, but "--file=%U" is
        // kept, with only its "%%" changed.
        if (each.size() == 2 && each[0] == '%' && each[1] != '%') {
            continue;
        }
        for (auto at = each.find("%%"); at != std::string::npos; at = each.find("%%", at + 1)) {
            // Erasing one of the two percent signs and searching on from the next position turns
            // "100%%" into "100%".
            each.erase(at, 1);
        }
        kept.push_back(std::move(each));
    }
    if (!kept.empty()) {
        // A unit's markers before the program: "-" (failure ignored), "@", ":", "+", "!".
        const auto start = kept.front().find_first_not_of("@-:+!");
        // find_first_not_of gives npos for a word made only of markers; min turns that into
        // erasing it all, and the empty word is then removed. "-/usr/bin/x" becomes "/usr/bin/x",
        // and this applies to desktop entries as well as units.
        kept.front().erase(0, std::min(start, kept.front().size()));
        if (kept.front().empty()) {
            kept.erase(kept.begin());
        }
    }
    return kept;
}

std::optional<std::string> commandProgram(std::string_view value) {
    const std::vector<std::string> words = commandWords(value);
    std::size_t index = 0;
    // Traced on "env -i LANG=C /usr/bin/app %U": "env", "-i" and "LANG=C" are skipped and
    // "/usr/bin/app" is returned; "env" alone leaves nothing.
    if (index < words.size() && (words[index] == "env" || words[index].ends_with("/env"))) {
        ++index;
        while (index < words.size() &&
               (words[index].starts_with('-') || words[index].find('=') != std::string::npos)) {
            ++index;
        }
    }
    // An empty first word comes from "" at the start of the value.
    if (index >= words.size() || words[index].empty()) {
        return std::nullopt;
    }
    return words[index];
}

std::string withKey(std::string_view text, std::string_view group, std::string_view key,
                    std::string_view value) {
    const std::string line = std::string(key) + "=" + std::string(value);
    std::string result;
    bool inGroup = false;
    bool written = false;
    const auto add = [&result](std::string_view piece) {
        result += piece;
        result += '\n';
    };
    // Every line is copied with a line feed after it, so the result always ends in one even when
    // the text did not; carriage returns are already gone from lines().
    for (const std::string_view each : lines(text)) {
        if (const auto header = headerGroup(each)) {
            // The group is being left without its key having been seen, so the new line goes just
            // before the next header, after any blank or comment lines that closed the group.
            if (inGroup && !written) {
                add(line);
                written = true;
            }
            inGroup = *header == group;
            add(each);
            continue;
        }
        if (inGroup && !isComment(each, KeyFile::Syntax::desktopEntry)) {
            // Only the first matching line becomes the new one; later matches are dropped,
            // including those under a second header of the same group.
            if (const auto found = lineKey(each); found && *found == key) {
                if (!written) {
                    add(line);
                    written = true;
                }
                continue;
            }
        }
        add(each);
    }
    // The text ended inside the group, or the group never appeared and gets its own header at the
    // end.
    if (!written) {
        if (!inGroup) {
            add("[" + std::string(group) + "]");
        }
        add(line);
    }
    return result;
}

} // namespace ferrow::platform
