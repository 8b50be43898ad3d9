#include "support/NamedPipe.h"

#include "support/TempDir.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <future>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrow::testsupport {

NamedPipe::NamedPipe(std::string path) : path_(std::move(path)) {
    makeDirs(path_.substr(0, path_.rfind('/')));
    if (::mkfifo(path_.c_str(), 0644) != 0) {
        throw std::runtime_error("cannot make the pipe " + path_ + ": " + std::strerror(errno));
    }
}

void NamedPipe::release() const {
    // Without a reader waiting, a writer's non-blocking open fails at once (ENXIO).
    const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) {
        ::close(writer);
    }
}

bool returnsInTime(const std::function<void()>& work, const std::vector<NamedPipe>& pipes,
                   std::chrono::milliseconds limit) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread worker([&work, &done] {
        try {
            work();
            done.set_value();
        } catch (...) {
            done.set_exception(std::current_exception());
        }
    });
    const bool inTime = finished.wait_for(limit) == std::future_status::ready;
    // A reader stuck on a pipe is let go; one stuck anywhere else ends the test process, which
    // still fails the suite rather than stopping it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (finished.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        for (const NamedPipe& pipe : pipes) {
            pipe.release();
        }
        if (std::chrono::steady_clock::now() > giveUp) {
            std::fputs("returnsInTime: the work hangs elsewhere than on its pipes\n", stderr);
            std::abort();
        }
    }
    worker.join();
    finished.get();
    return inTime;
}

} // namespace ferrow::testsupport
