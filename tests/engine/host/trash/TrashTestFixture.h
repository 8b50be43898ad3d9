#pragma once

// A fixture that gives each test its own history file and a clean home Trash.
#include "host/trash/Trasher.h"
#include "platform/Environment.h"
#include "support/TempDir.h"
#include "support/TrashTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ferrow::testsupport {

class TrasherTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Environment environment = *platform::Environment::current();
        environment.applicationDataFolder = data_.path() + "/Brimvale";
        scoped_ = std::make_unique<platform::ScopedEnvironment>(std::move(environment));
    }
    void TearDown() override {
        scoped_.reset();
        removeTree(testHome() + "/.local/share/Trash");
        removeTree(work());
    }

    static std::string homeTrash() { return testHome() + "/.local/share/Trash"; }
    // A folder of the test home for the items a test removes.
    static std::string work() { return testHome() + "/work"; }
    static std::string historyFile() { return Trasher::historyURL(); }

    Trasher& trasher() { return Trasher::shared(); }

private:
    TempDir data_;
    std::unique_ptr<platform::ScopedEnvironment> scoped_;
};

// The history's lock file held by another process that stopped while holding it, as a process
// stopped in a debugger or by a job-control signal does; a short patience for the wait on it,
// restored with the object. The process is killed and reaped with the object.
class HistoryHeldByStoppedProcess {
public:
    explicit HistoryHeldByStoppedProcess(std::chrono::milliseconds patience) {
        Trasher::shared().setHistoryPatience(patience);
        int ready[2];
        if (::pipe(ready) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        const std::string lockFile = Trasher::historyLockURL();
        makeDirs(lockFile.substr(0, lockFile.rfind('/')));
        holder_ = ::fork();
        if (holder_ == 0) {
            const int file = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            const bool held = file >= 0 && ::flock(file, LOCK_EX) == 0;
            (void)!::write(ready[1], held ? "y" : "n", 1);
            ::raise(SIGSTOP);
            std::_Exit(0);
        }
        ::close(ready[1]);
        char held = 0;
        EXPECT_EQ(::read(ready[0], &held, 1), 1);
        EXPECT_EQ(held, 'y') << "the holder could not lock " << lockFile;
        ::close(ready[0]);
    }
    ~HistoryHeldByStoppedProcess() {
        release();
        Trasher::shared().setHistoryPatience(Trasher::defaultHistoryPatience);
    }
    HistoryHeldByStoppedProcess(const HistoryHeldByStoppedProcess&) = delete;
    HistoryHeldByStoppedProcess& operator=(const HistoryHeldByStoppedProcess&) = delete;

    // Ends the holder: its lock goes with it.
    void release() {
        if (holder_ > 0) {
            ::kill(holder_, SIGKILL);
            ::waitpid(holder_, nullptr, 0);
            holder_ = -1;
        }
    }

private:
    pid_t holder_ = -1;
};

} // namespace ferrow::testsupport
