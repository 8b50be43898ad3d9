#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace ferrow {

// How a found junk item is removed. A value: two actions are equal when they are the same kind
// and, for a simulator, name the same simulator.
class CleanAction {
public:
    // In declaration order; the position is part of the hash.
    enum class Kind { trash, deletePermanently, deleteSimulator, adminDelete, dockerPrune };

    // Moved to the Trash, with a history record.
    static CleanAction trash() { return CleanAction(Kind::trash, {}); }
    // Deleted for good; for items that already lie in a Trash folder.
    static CleanAction deletePermanently() { return CleanAction(Kind::deletePermanently, {}); }
    // The device simulator with this identifier is deleted with the simulator tool.
    static CleanAction deleteSimulator(std::string udid) {
        return CleanAction(Kind::deleteSimulator, std::move(udid));
    }
    // Deleted with administrator rights, behind one password prompt.
    static CleanAction adminDelete() { return CleanAction(Kind::adminDelete, {}); }
    // Docker's unused images, stopped containers and build cache are pruned.
    static CleanAction dockerPrune() { return CleanAction(Kind::dockerPrune, {}); }

    Kind kind() const { return kind_; }
    // The simulator's identifier for `deleteSimulator`; empty for every other kind.
    const std::string& udid() const { return udid_; }

    bool operator==(const CleanAction&) const = default;

private:
    CleanAction(Kind kind, std::string udid) : kind_(kind), udid_(std::move(udid)) {}

    Kind kind_;
    std::string udid_;
};

} // namespace ferrow

template <> struct std::hash<ferrow::CleanAction> {
    std::size_t operator()(const ferrow::CleanAction& action) const noexcept;
};
