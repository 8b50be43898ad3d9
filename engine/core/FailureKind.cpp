/*
 * Maps system errors onto the removal failure kinds and turns each kind into its text form between
 * processes and back. Both text directions search the one table below, so a new enumerator needs a
 * row there: without one, rawValue writes "other" for it and no text decodes to it. failureKindOf
 * never yields needsAdministrator, refused, toolMissing or toolFailed.
 */
#include "core/FailureKind.h"

#include <array>
#include <utility>

namespace ferrow {
namespace {

// Each kind beside its raw text; the declared size must grow with every row added.
constexpr std::array<std::pair<FailureKind, std::string_view>, 10> rawValues{{
    {FailureKind::missing, "missing"},
    {FailureKind::permission, "permission"},
    {FailureKind::busy, "busy"},
    {FailureKind::crossesDevice, "crossesDevice"},
    {FailureKind::needsAdministrator, "needsAdministrator"},
    {FailureKind::refused, "refused"},
    {FailureKind::occupied, "occupied"},
    {FailureKind::toolMissing, "toolMissing"},
    {FailureKind::toolFailed, "toolFailed"},
    {FailureKind::other, "other"},
}};

} // namespace

FailureKind failureKindOf(std::error_code error) {
    // Comparing with std::errc matches by error condition, so any error category carrying the same
    // errno counts; a file standing where a folder was expected also means nothing is at the path.
    if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory) {
        return FailureKind::missing;
    }
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) {
        return FailureKind::permission;
    }
    if (error == std::errc::device_or_resource_busy || error == std::errc::text_file_busy) {
        return FailureKind::busy;
    }
    if (error == std::errc::cross_device_link) {
        return FailureKind::crossesDevice;
    }
    // An item already at the destination means the place is taken.
    if (error == std::errc::file_exists) {
        return FailureKind::occupied;
    }
    return FailureKind::other;
}

std::string_view rawValue(FailureKind kind) {
    for (const auto& [each, raw] : rawValues) {
        if (each == kind) {
            return raw;
        }
    }
    // Reached only for a value outside the named enumerators.
    return "other";
}

// Case-sensitive exact match: "Missing" gives nothing.
std::optional<FailureKind> failureKindFromRawValue(std::string_view raw) {
    for (const auto& [kind, each] : rawValues) {
        if (each == raw) {
            return kind;
        }
    }
    return std::nullopt;
}

} // namespace ferrow
