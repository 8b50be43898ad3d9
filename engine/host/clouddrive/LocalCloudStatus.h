#pragma once

#include "host/clouddrive/CloudStatusSource.h"

namespace ferrow {

// The status source of this computer, where no cloud-drive provider keeps files: the folder is
// enumerated as it is, no item in it is a cloud item, and eviction is refused without touching
// any file.
class LocalCloudStatus final : public CloudStatusSource {
public:
    [[nodiscard]] bool enumerate(const std::string& root,
                                 const std::function<Descend(const CloudItem&)>& visit,
                                 const std::function<bool()>& keepGoing) const override;
    [[nodiscard]] std::optional<std::string> evict(const std::string& path) const override;

    // No provider keeps cloud files here, so no local copy is a cloud file's.
    static constexpr bool providerKeepsCopies = false;
    // The reason every eviction gives here.
    static constexpr const char* noProviderReason =
        "No cloud drive provider keeps this file, so its local copy cannot be removed safely.";
};

} // namespace ferrow
