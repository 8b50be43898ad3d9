#pragma once

#include "host/shell/AdminRunner.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ferrow {

// One maintenance task of the Performance module.
struct MaintenanceTask {
    std::string id; // stable key; results are keyed by it
    std::string title;
    std::string explanation;           // what the task fixes and what follows from it
    std::string symbol;                // icon name
    bool needsAdmin = false;           // run as administrator by the helper, by id
    std::vector<std::string> commands; // shell command lines, run in order
    bool recommended = false;          // preselected
    // Why the task cannot be run here, shown in place of its check box (an administrator task
    // while the administrator prompt is not installed); empty when it can.
    std::string unavailable{};

    bool operator==(const MaintenanceTask&) const = default;
};

// The outcome of one task: its output text, or why it failed.
struct [[nodiscard]] MaintenanceResult {
    std::variant<std::string, AdminRunner::Failure> value;

    bool succeeded() const { return value.index() == 0; }
    const std::string* output() const { return std::get_if<std::string>(&value); }
    const AdminRunner::Failure* failure() const {
        return std::get_if<AdminRunner::Failure>(&value);
    }
};

struct Maintenance {
    // The task table, read anew at every call: the "mail" row only while Mail's index exists.
    // While no administrator run can be asked for, the administrator tasks carry the reason in
    // `unavailable` and are not recommended.
    static std::vector<MaintenanceTask> tasks();

    // Mail's message index to compact: "MailData/Envelope Index" in the highest-numbered "V"
    // folder of ~/Library/Mail, when that file exists.
    static std::optional<std::string> mailEnvelopeIndex();

    // Runs the tasks: the plain ones one at a time through "/bin/sh -c", then every task that
    // needs administrator rights behind one password prompt naming them, by its id through the
    // administrator helper (which knows the commands of "dns" and "purge" and refuses the run
    // for any other id). One result per task given; never throws. An
    // administrator task fails with the reason, running nothing, while no prompt can be asked
    // for. Blocks while commands run and the prompt is shown.
    [[nodiscard]] static std::map<std::string, MaintenanceResult>
    run(const std::vector<MaintenanceTask>& tasks);
};

} // namespace ferrow

template <> struct std::hash<ferrow::MaintenanceTask> {
    std::size_t operator()(const ferrow::MaintenanceTask& task) const noexcept {
        return std::hash<std::string>()(task.id);
    }
};
