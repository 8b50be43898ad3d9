#pragma once

#include "host/trash/CleanRecord.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ferrow {

// What a removal is recorded under: the caller's words, or a kind with its values, whose English
// words the record keeps as its title (CleanRecord::kind).
struct HistoryTitle {
    // The caller's words, as they are to be shown: taken for a title wherever one is asked for.
    HistoryTitle(std::string words) : text(std::move(words)) {}
    HistoryTitle(const char* words) : text(words) {}

    // A removal the engine names itself.
    static HistoryTitle of(CleanRecord::Kind kind, std::vector<std::string> values = {});

    std::string text;
    std::optional<CleanRecord::Kind> kind = std::nullopt;
    std::vector<std::string> values;
};

} // namespace ferrow
