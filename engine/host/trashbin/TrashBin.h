#pragma once

#include "host/trash/CleanOutcome.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace ferrow {

// The user's Trash on every mounted volume: what is in it, how much room it takes, and emptying
// it. Keeps no state.
struct TrashBin {
    struct Summary {
        // Allocated bytes of everything in the Trash folders.
        std::int64_t size = 0;
        // Items directly inside the Trash folders, not the files within them.
        int count = 0;

        bool isEmpty() const { return count == 0; }
        bool operator==(const Summary&) const = default;
    };

    // Why emptying failed.
    class EmptyError : public std::exception {
    public:
        enum class Kind { failed, notAllowed };

        // Emptying failed; the text says why (may be empty).
        static EmptyError failed(std::string text) { return {Kind::failed, std::move(text)}; }
        // The platform does not let us empty the Trash.
        static EmptyError notAllowed() { return {Kind::notAllowed, {}}; }

        Kind kind() const { return kind_; }
        // The text shown to the user.
        std::string description() const;
        const char* what() const noexcept override { return description_.c_str(); }

        // What went before emptying failed part-way, counted and recorded like a full emptying.
        const CleanOutcome& removed() const { return removed_; }
        EmptyError withRemoved(CleanOutcome removed) &&;

    private:
        EmptyError(Kind kind, std::string text);

        Kind kind_;
        std::string description_;
        CleanOutcome removed_;
    };

    // The items directly inside every Trash folder of the user: the home Trash's, then each
    // mounted volume's, in directory order, without ".DS_Store" and ".localized". Nothing at all
    // when the home Trash cannot be listed; a volume's Trash that cannot be listed adds nothing.
    static std::optional<std::vector<std::string>> contents();

    // The size and item count of the Trash; nothing when the home Trash cannot be listed.
    // Measuring stops early, with what it has, when `stop` is requested.
    static std::optional<Summary> summary(std::stop_token stop = {});

    // Deletes everything in the Trash folders for good, then counts and records (under "Emptied
    // Trash", without Trash locations) the listed items that are gone, with the sizes measured
    // before. Throws EmptyError when emptying failed; what went before the failure is still
    // recorded, and the error carries its count. When `stop` is requested it stops between two
    // items and counts what went.
    [[nodiscard]] static CleanOutcome empty(std::stop_token stop = {});
};

} // namespace ferrow
