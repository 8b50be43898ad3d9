// brimvale-admin-helper: what Brimvale runs as the superuser, through pkexec and never through a
// shell. Its verbs and their argument lists are fixed (platform/admin/AdminHelperCall.h); the
// first argument after the verb is the summary that the password prompt shows. polkit tells the
// verbs apart by that first argument, each with its own message (io.brimvale.Brimvale.policy).
//
// Exit status: 0 when everything asked was done, 1 when some of it was not (the reasons on
// standard error, or per item on standard output), 2 when the call is refused as a whole and
// nothing was done.
#include "PackageCommand.h"
#include "RemoveCommand.h"
#include "ServiceCommand.h"
#include "SystemRoot.h"
#include "TaskCommand.h"

#include "platform/admin/AdminHelperCall.h"

#include <QLoggingCategory>
#include <QString>

#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <variant>
#include <vector>

#include <unistd.h>

namespace adminhelper = ferrow::platform::adminhelper;

namespace {

int run(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto parsed = adminhelper::parse(arguments);
    if (const auto* refusal = std::get_if<std::string>(&parsed)) {
        std::fputs(("brimvale-admin-helper: " + *refusal + "\n").c_str(), stderr);
        return brimvale::helper::refusedStatus;
    }
    const auto& call = std::get<adminhelper::Call>(parsed);
    switch (call.verb) {
    case adminhelper::Call::Verb::remove:
        return brimvale::helper::removeItems(STDIN_FILENO, STDOUT_FILENO,
                                             brimvale::helper::systemRoot());
    case adminhelper::Call::Verb::removePackage:
        return brimvale::helper::removePackage(call.arguments[0], call.arguments[1],
                                               brimvale::helper::systemRoot());
    case adminhelper::Call::Verb::switchService: {
        const int status = brimvale::helper::switchService(
            call.arguments[0] == adminhelper::switchOn, call.arguments[1]);
        // Ends here, before the static objects go: Qt's bus thread may still be reading what the
        // bus sent last, and would find Qt's type registry gone.
        std::fflush(nullptr);
        ::_exit(status);
    }
    case adminhelper::Call::Verb::runTasks:
        return brimvale::helper::runTasks(call.arguments, STDOUT_FILENO);
    }
    return brimvale::helper::refusedStatus;
}

} // namespace

int main(int argc, char** argv) {
    // A reader gone makes writing fail with a reason, which stops the work, rather than end the
    // helper at an unknown point.
    std::signal(SIGPIPE, SIG_IGN);
    // Standard error carries the reason the application shows when a verb fails: the program's
    // own log lines stay out of it.
    QLoggingCategory::setFilterRules(QStringLiteral("brimvale.*=false"));
    // Whatever stops the work half way (memory running out) is told as a reason, not as an
    // abort: what was done stays reported on standard output.
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::fputs((std::string("brimvale-admin-helper: ") + error.what() + "\n").c_str(), stderr);
    } catch (...) {
        std::fputs("brimvale-admin-helper: stopped by an unexpected error\n", stderr);
    }
    return brimvale::helper::someFailedStatus;
}
