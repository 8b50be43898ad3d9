/*
 * Checks that failureKindOf sorts an error code into the kind a caller acts on. Codes that are not
 * mapped, such as a symlink loop or a full disk, fall to other.
 */
#include "core/FailureKind.h"

#include <gtest/gtest.h>

#include <system_error>
#include <utility>
#include <vector>

namespace ferrow {
namespace {

TEST(FailureKind, SystemErrorsHaveTheKindACallerActsOn) {
    const std::vector<std::pair<std::errc, FailureKind>> cases{
        {std::errc::no_such_file_or_directory, FailureKind::missing},
        {std::errc::not_a_directory, FailureKind::missing},
        {std::errc::permission_denied, FailureKind::permission},
        {std::errc::operation_not_permitted, FailureKind::permission},
        {std::errc::device_or_resource_busy, FailureKind::busy},
        {std::errc::text_file_busy, FailureKind::busy},
        {std::errc::cross_device_link, FailureKind::crossesDevice},
        {std::errc::file_exists, FailureKind::occupied},
        {std::errc::too_many_symbolic_link_levels, FailureKind::other},
        {std::errc::no_space_on_device, FailureKind::other},
    };
    for (const auto& [error, kind] : cases) {
        const std::error_code code = std::make_error_code(error);
        EXPECT_EQ(failureKindOf(code), kind) << code.message();
    }
    // A raw ENOENT in the system category must map like its std::errc counterpart, which
    // make_error_code builds in the generic category.
    EXPECT_EQ(failureKindOf(std::error_code(ENOENT, std::system_category())), FailureKind::missing);
}

} // namespace
} // namespace ferrow
