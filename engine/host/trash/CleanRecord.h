#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ferrow {

// One removal in the history: what went, when, under which title, and where in the Trash each
// item now lies.
struct CleanRecord {
    // What tells an item moved to the Trash from another that later took its name there (after
    // the Trash was emptied): the item's file system and inode, the deletion date its
    // ".trashinfo" records, and for anything but a folder its length in bytes.
    struct Identity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::string deletionDate;
        std::optional<std::int64_t> bytes = std::nullopt; // none for a folder
        bool operator==(const Identity&) const = default;
    };

    struct Entry {
        std::string original;               // where the item was
        std::optional<std::string> trashed; // where it lies in the Trash; none when deleted
        std::int64_t size = 0;              // the caller's size of the item
        // Of an item moved to the Trash; none in records written before identities were kept,
        // and when the item could not be looked at once moved.
        std::optional<Identity> identity = std::nullopt;
        // A part of the item of the entry before it (a link that switches it on), which the
        // removal did not count as an item of its own.
        bool part = false;
        bool operator==(const Entry&) const = default;
    };

    // What a removal the engine names itself was; the application makes its words from the kind
    // and the values they take, in the user's language.
    enum class Kind {
        emptiedTrash,       // no values
        uninstalledPackage, // the application's name, its package
        uninstalledFlatpak, // the application's name
        removedLeftovers,   // the application's name
        removedStartupItem, // the startup item's label
        uninstalledApp,     // the application's name (an AppImage, in the Trash with its files)
    };

    std::string id; // a random UUID, upper-case hexadecimal with hyphens
    std::chrono::system_clock::time_point date;
    // The words the record was made with, in English for a kind: what the application shows of
    // a record without a kind (one written before kinds were kept, or titled by its caller).
    std::string title;
    std::vector<Entry> entries; // in removal order; Put Back shortens the list
    std::optional<Kind> kind = std::nullopt;
    std::vector<std::string> values = {}; // of the kind, in its order

    std::int64_t totalSize() const;
    // How many items the record holds, as the removal counted them: its entries but the parts.
    std::int64_t itemCount() const;
    // Whether at least one entry lies in the Trash.
    bool canPutBack() const;
};

// The history file's form: a compact JSON array of records, newest first. Record keys "id",
// "date" (seconds since 2001-01-01 00:00:00 UTC, with fraction), "title", "kind" and "values"
// (left out without a kind; a kind this build does not know reads as none), "entries"; entry keys
// "original", "trashed" (left out when absent), "size", "identity" (left out when absent) with the
// keys "device" and "inode" (decimal digits in a string, as they may pass the range a JSON number
// holds exactly), "deleted" and "bytes" (left out for a folder), "part" (true; left out when
// false). Path bytes that are not UTF-8 are kept
// as the escapes "\udc80" to "\udcff", so every file name survives the round trip.
std::string encodeHistory(const std::vector<CleanRecord>& records);
// The records of a history file, or nothing when any part of it does not decode: not an array,
// a record or entry missing a required key or holding a value of the wrong type, an id that is
// not a UUID, a size that is not a whole number, sizes whose total leaves the 64-bit range.
std::optional<std::vector<CleanRecord>> decodeHistory(const std::string& bytes);

// The normalised form of a record id (upper case), or nothing when the text is not a UUID.
std::optional<std::string> normalizedRecordID(const std::string& text);

} // namespace ferrow
