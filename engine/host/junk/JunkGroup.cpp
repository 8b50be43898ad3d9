/*
 * Maps each group to its raw name, screen title and icon name through one constant table. Lookup
 * by group indexes the table by the enum's underlying value. Lookup by text searches the table row
 * by row.
 */
#include "host/junk/JunkGroup.h"

namespace ferrow {

namespace {

// One row: the group and its three texts.
struct GroupText {
    JunkGroup group;
    std::string_view raw;
    std::string_view title;
    std::string_view symbol;
};

// clang-format off
constexpr std::array<GroupText, 9> groupTexts{{
    {JunkGroup::developer, "developer", "Developer",     "hammer"},
    {JunkGroup::ai,        "ai",        "AI tools",      "sparkles"},
    {JunkGroup::caches,    "caches",    "Caches",        "shippingbox"},
    {JunkGroup::logs,      "logs",      "Logs",          "doc.text"},
    {JunkGroup::iPhone,    "iPhone",    "iPhone & iPad", "iphone"},
    {JunkGroup::mail,      "mail",      "Mail",          "envelope"},
    {JunkGroup::downloads, "downloads", "Downloads",     "arrow.down.circle"},
    {JunkGroup::trash,     "trash",     "Trash",         "trash"},
    {JunkGroup::system,    "system",    "System",        "gearshape.2"},
}};
// clang-format on

const GroupText& textsOf(JunkGroup group) {
    // Relies on row i holding the i-th enumerator. Reordering either the table or the enum without
    // the other mismatches every group's texts.
    return groupTexts[static_cast<std::size_t>(group)];
}

} // namespace

std::string_view rawValue(JunkGroup group) {
    return textsOf(group).raw;
}

std::string_view title(JunkGroup group) {
    return textsOf(group).title;
}

std::string_view symbol(JunkGroup group) {
    return textsOf(group).symbol;
}

std::optional<JunkGroup> junkGroupFromRawValue(std::string_view raw) {
    // Compares exactly and returns the first row whose raw name matches. "Developer" gives
    // nothing.
    for (const GroupText& texts : groupTexts) {
        if (texts.raw == raw) {
            return texts.group;
        }
    }
    return std::nullopt;
}

} // namespace ferrow
