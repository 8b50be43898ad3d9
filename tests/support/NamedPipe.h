#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace ferrow::testsupport {

// A named pipe made where a reader expects a file (its parent folders made as needed). Nothing
// writes to it: a reader that opens it the ordinary, blocking way waits for a writer for ever,
// unless `release` lets it go.
class NamedPipe {
public:
    explicit NamedPipe(std::string path);

    const std::string& path() const { return path_; }

    // Opens and closes the writing end once if a reader is waiting: a reader blocked in its open
    // or in a read then sees the end of the file and goes on.
    void release() const;

private:
    std::string path_;
};

// Runs `work` on a thread of its own and waits up to `limit` for it to return; true when it did.
// When it did not (a reader hangs on one of the pipes), the pipes are released until the work
// returns, so that a reader that blocks fails the test instead of hanging the suite. An exception
// of the work is thrown again here.
bool returnsInTime(const std::function<void()>& work, const std::vector<NamedPipe>& pipes,
                   std::chrono::milliseconds limit = std::chrono::seconds(10));

} // namespace ferrow::testsupport
