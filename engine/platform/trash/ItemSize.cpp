/*
 * Sums the allocated bytes of an item's tree by handing a Measurer to walkItem, starting from the
 * item's parent folder as openParent opens it.
 */
#include "platform/trash/ItemSize.h"

#include "core/CheckedArithmetic.h"
#include "platform/fs/ItemWalk.h"
#include "platform/fs/OpenFolder.h"
#include "platform/fs/UniqueFd.h"

namespace ferrow::platform {
namespace {

// Adds up what a walk meets.
class Measurer final : public ItemVisitor {
public:
    std::error_code item(int, const std::string&, const struct stat& info) override {
        // st_blocks counts 512-byte units whatever the file system's block size: for example, 8
        // blocks add 4096 bytes.
        addChecked(total_, static_cast<std::int64_t>(info.st_blocks) * 512, "allocatedSizeOf");
        return {};
    }
    // Items on another device, and entering or leaving a folder, add nothing and report no error.
    std::error_code otherDevice(int, const std::string&, const struct stat&) override { return {}; }
    void entering(int, const std::string&, const struct stat&) override {}
    std::error_code left(int, const std::string&, std::error_code) override { return {}; }

    std::int64_t total() const { return total_; }

private:
    std::int64_t total_ = 0;
};

} // namespace

std::int64_t allocatedSizeOf(const std::string& path, std::stop_token stop) {
    std::string name;
    std::error_code error;
    // When the parent cannot be opened the size is 0 and the error is dropped.
    const UniqueFd folder = openParent(path, name, error);
    if (!folder) {
        return 0;
    }
    Measurer measurer;
    // A walk that fails part-way has still counted what it met.
    (void)walkItem(folder.get(), name, measurer, std::move(stop));
    return measurer.total();
}

} // namespace ferrow::platform
