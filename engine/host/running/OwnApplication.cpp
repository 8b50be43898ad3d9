/*
 * Keeps the program's registered identity in one process-wide slot guarded by a mutex. The setter
 * turns an empty id into none, and the getters return copies taken under the lock.
 */
#include "host/running/OwnApplication.h"

#include <mutex>

namespace ferrow {
namespace {

std::mutex ownLock;
std::optional<OwnApplication>& ownStorage() {
    static std::optional<OwnApplication> own;
    return own;
}

} // namespace

void setOwnApplication(std::optional<OwnApplication> own) {
    if (own && own->id.empty()) {
        own.reset(); // an empty identifier is no identifier
    }
    const std::lock_guard lock(ownLock);
    ownStorage() = std::move(own);
}

std::optional<OwnApplication> ownApplication() {
    const std::lock_guard lock(ownLock);
    // The copy means callers hold no reference into the shared slot.
    return ownStorage();
}

std::optional<std::string> ownApplicationID() {
    auto own = ownApplication();
    return own ? std::optional(own->id) : std::nullopt;
}

} // namespace ferrow
