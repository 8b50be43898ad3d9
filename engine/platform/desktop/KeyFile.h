#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ferrow::platform {

// A file of "[Group]" headers and "Key=Value" lines: desktop entries, autostart entries and
// systemd unit files. Only what a line plainly says is taken; anything else (a line without "=",
// a key outside any group, bytes that are not text) is passed over, so a hostile file yields at
// worst an empty or partial reading, never an error.
class KeyFile {
public:
    struct Entry {
        std::string group;
        std::string key; // as written, locale suffix included ("Name[de]")
        std::string value;
    };

    enum class Syntax {
        desktopEntry, // comments start with "#"; a later duplicate of a key wins
        unitFile,     // comments start with "#" or ";"; a line ending in "\" goes on below
    };

    // Files larger than this are not read: a real entry or unit is a few kilobytes.
    static constexpr std::size_t maximumBytes = 256 * 1024;

    static KeyFile parse(std::string_view text, Syntax syntax);
    // The file's reading; nothing when it cannot be read, is not a regular file or is too large.
    static std::optional<KeyFile> read(const std::string& path, Syntax syntax);
    // The file's text under the same conditions.
    static std::optional<std::string> readText(const std::string& path);

    // The value of the key in the group: the last one written for a desktop entry, the first
    // for a unit file (use `values` for all); nothing when absent.
    std::optional<std::string> value(std::string_view group, std::string_view key) const;
    std::vector<std::string> values(std::string_view group, std::string_view key) const;
    // The value of `key` in the group translated to the first of `locales` the file has
    // ("Name[de_DE]" for "de_DE"), else the untranslated value; an empty translation counts as
    // none. `locales` as desktopLocales gives them.
    std::optional<std::string> localizedValue(std::string_view group, std::string_view key,
                                              const std::vector<std::string>& locales) const;
    bool hasGroup(std::string_view group) const;

    const std::vector<Entry>& entries() const { return entries_; }

private:
    Syntax syntax_ = Syntax::desktopEntry;
    std::vector<std::string> groups_;
    std::vector<Entry> entries_;
};

// A desktop entry's boolean: exactly "true" is true, anything else false.
bool desktopBoolean(const std::optional<std::string>& value);

// A desktop entry's string value with its escapes ("\s", "\n", "\t", "\r", "\\") undone.
std::string desktopUnescaped(std::string_view value);

// The locale suffixes a desktop entry's translations are matched by, best first, for languages
// given as locale names ("sr_RS.UTF-8@latin"): "sr_RS@latin", "sr_RS", "sr@latin", "sr" for each
// language in turn, without repeats; "C" and "POSIX" give none.
std::vector<std::string> desktopLocales(const std::vector<std::string>& languages);

// The "Name" of a desktop entry's group in the user's language (the current Environment's
// `languages`) when the entry has it, else its untranslated name; unescaped. Nothing when the
// name is missing or empty.
std::optional<std::string> desktopEntryName(const KeyFile& file,
                                            std::string_view group = "Desktop Entry");
// The same for the "[Desktop Entry]" group of the file at `path`; nothing when it cannot be read.
std::optional<std::string> desktopEntryName(const std::string& path);

// The words of a desktop entry's "Exec" value (quoted words unquoted, field codes such as "%U"
// dropped) or of a unit's "ExecStart" (its leading "@-:+!" markers dropped). Empty when the
// value does not split cleanly (an unclosed quote).
std::vector<std::string> commandWords(std::string_view value);

// The program a command line starts: its first word, with a leading "env" and "NAME=value"
// words skipped. Nothing when there is none.
std::optional<std::string> commandProgram(std::string_view value);

// The same text with `key` in `group` set to `value`: the key's lines there are replaced (the
// first one keeps its place, later duplicates are dropped), or one line is added at the end of
// the group when it has none; a missing group is appended. Every other line stays as it was.
std::string withKey(std::string_view text, std::string_view group, std::string_view key,
                    std::string_view value);

} // namespace ferrow::platform
