#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace ferrow::testsupport {

// A real child process for the tests of process sampling and signalling. It is killed and reaped
// when the object goes away, unless the test reaped it already.
class SpawnedChild {
public:
    explicit SpawnedChild(const std::vector<std::string>& arguments);
    ~SpawnedChild();
    SpawnedChild(const SpawnedChild&) = delete;
    SpawnedChild& operator=(const SpawnedChild&) = delete;

    pid_t pid() const { return pid_; }
    // Waits for the child to end (up to `seconds`) and returns the signal that ended it, 0 for a
    // normal exit, or -1 when it is still running.
    int waitForEnd(double seconds);
    bool isRunning() const;

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

} // namespace ferrow::testsupport
