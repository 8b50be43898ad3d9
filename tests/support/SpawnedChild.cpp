/*
 * Starts a real child process and lets a test poll or wait for it. Whichever of waitForEnd and the
 * destructor reaps it first sets reaped_, so the other never waits on a reaped pid. isRunning only
 * peeks, which leaves the exit status for them.
 */
#include "support/SpawnedChild.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace ferrow::testsupport {

SpawnedChild::SpawnedChild(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // argv[0] is used as the program path as given, with no PATH search.
    if (::posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        pid_ = -1;
        ADD_FAILURE() << "cannot start " << arguments.front();
    }
}

SpawnedChild::~SpawnedChild() {
    if (pid_ > 0 && !reaped_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

int SpawnedChild::waitForEnd(double seconds) {
    if (reaped_) {
        return 0;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            reaped_ = true;
            // A child ended by SIGKILL gives 9, and exit(3) gives 0, because exit codes are
            // dropped.
            return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

bool SpawnedChild::isRunning() const {
    if (reaped_) {
        return false;
    }
    siginfo_t info{};
    // Peek without reaping: a child that ended but was not waited for is no longer running.
    if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        return false;
    }
    // si_pid stays 0 when the child has no state change to report.
    return info.si_pid == 0;
}

} // namespace ferrow::testsupport
