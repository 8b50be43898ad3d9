#include "platform/process/ChildProcess.h"

#include "platform/fs/FileOps.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ferrow::platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto pollInterval = std::chrono::milliseconds(20);
// How long a child may take to end after SIGTERM before it is killed.
constexpr auto killGrace = std::chrono::seconds(3);
// How long the pipes are still read after the child has ended, when a descendant holds them open.
constexpr auto drainGrace = std::chrono::seconds(1);

std::string errorText(int error) {
    return std::strerror(error);
}

// One file descriptor, closed when the object goes away.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd = -1) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

struct Pipe {
    Descriptor read;
    Descriptor write;
};

// Moves a close-on-exec descriptor off 0, 1 and 2, so that the child's dup2 onto its standard
// streams always takes effect.
bool keepOffStandardStreams(Descriptor& end, int& error) {
    if (end.get() <= STDERR_FILENO) {
        const int moved = ::fcntl(end.get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        if (moved < 0) {
            error = errno;
            return false;
        }
        end.reset(moved);
    }
    return true;
}

// A close-on-exec pipe whose ends are never 0, 1 or 2, so that the child's dup2 onto its standard
// streams always takes effect and no other child inherits either end.
std::optional<Pipe> makePipe(int& error) {
    std::array<int, 2> fds{};
    if (::pipe2(fds.data(), O_CLOEXEC) != 0) {
        error = errno;
        return std::nullopt;
    }
    Pipe pipe{Descriptor(fds[0]), Descriptor(fds[1])};
    for (Descriptor* end : {&pipe.read, &pipe.write}) {
        if (!keepOffStandardStreams(*end, error)) {
            return std::nullopt;
        }
    }
    return pipe;
}

// A close-on-exec file in memory holding `input`, read from its start.
std::optional<Descriptor> makeInputFile(const std::string& input, int& error) {
    Descriptor file(::memfd_create("brimvale-child-input", MFD_CLOEXEC));
    if (!file.valid()) {
        error = errno;
        return std::nullopt;
    }
    if (const std::error_code written = writeAll(file.get(), input)) {
        error = written.value();
        return std::nullopt;
    }
    if (::lseek(file.get(), 0, SEEK_SET) != 0) {
        error = errno;
        return std::nullopt;
    }
    if (!keepOffStandardStreams(file, error)) {
        return std::nullopt;
    }
    return file;
}

// posix_spawn's attributes and file actions, released when the object goes away.
class SpawnSetup {
public:
    // `inFd` below 0 leaves the child this process's standard input.
    SpawnSetup(int inFd, int outFd, int errFd) {
        ::posix_spawn_file_actions_init(&actions_);
        ::posix_spawnattr_init(&attributes_);
        if (inFd >= 0) {
            ::posix_spawn_file_actions_adddup2(&actions_, inFd, STDIN_FILENO);
        }
        ::posix_spawn_file_actions_adddup2(&actions_, outFd, STDOUT_FILENO);
        ::posix_spawn_file_actions_adddup2(&actions_, errFd, STDERR_FILENO);
        // The child starts with no blocked signals and the usual handling of the signals a
        // caller may have changed for itself.
        sigset_t none;
        sigemptyset(&none);
        ::posix_spawnattr_setsigmask(&attributes_, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (const int signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGCHLD}) {
            sigaddset(&defaults, signal);
        }
        ::posix_spawnattr_setsigdefault(&attributes_, &defaults);
        ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSetup() {
        ::posix_spawnattr_destroy(&attributes_);
        ::posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }

private:
    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attributes_{};
};

int statusOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) {
        return WEXITSTATUS(waitStatus);
    }
    if (WIFSIGNALED(waitStatus)) {
        return WTERMSIG(waitStatus);
    }
    return -1;
}

// Reads what is waiting on each open pipe, waiting at most one poll interval for something to
// arrive. A pipe is closed at its end or on a read error.
void drainOnce(std::array<Descriptor*, 2> pipes, std::array<std::string*, 2> sinks) {
    std::array<pollfd, 2> polled{};
    std::array<int, 2> which{};
    nfds_t count = 0;
    for (int i = 0; i < 2; ++i) {
        if (pipes[i]->valid()) {
            polled[count] = pollfd{pipes[i]->get(), POLLIN, 0};
            which[count] = i;
            ++count;
        }
    }
    const int ready = ::poll(polled.data(), count, static_cast<int>(pollInterval.count()));
    if (ready <= 0) {
        return;
    }
    std::array<char, 65536> buffer{};
    for (nfds_t k = 0; k < count; ++k) {
        if ((polled[k].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) {
            continue;
        }
        Descriptor& pipe = *pipes[which[k]];
        const ssize_t got = ::read(pipe.get(), buffer.data(), buffer.size());
        if (got > 0) {
            sinks[which[k]]->append(buffer.data(), static_cast<std::size_t>(got));
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
            pipe.reset();
        }
    }
}

ChildResult run(const std::string& executable, const std::vector<std::string>& arguments,
                double timeoutSeconds, const std::optional<std::string>& input) {
    ChildResult result;
    int error = 0;
    std::optional<Descriptor> inputFile;
    if (input) {
        inputFile = makeInputFile(*input, error);
        if (!inputFile) {
            result.err = "Could not hand over the input: " + errorText(error);
            return result;
        }
    }
    auto outPipe = makePipe(error);
    auto errPipe = outPipe ? makePipe(error) : std::nullopt;
    if (!outPipe || !errPipe) {
        result.err = "Could not create a pipe: " + errorText(error);
        return result;
    }

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    pid_t pid = -1;
    {
        const SpawnSetup setup(inputFile ? inputFile->get() : -1, outPipe->write.get(),
                               errPipe->write.get());
        error = ::posix_spawn(&pid, executable.c_str(), setup.actions(), setup.attributes(),
                              argv.data(), environ);
    }
    outPipe->write.reset();
    errPipe->write.reset();
    if (error != 0) {
        result.err = executable + ": " + errorText(error);
        return result;
    }

    const auto start = Clock::now();
    std::optional<Clock::time_point> deadline;
    if (std::isfinite(timeoutSeconds)) {
        const auto span = std::chrono::duration<double>(timeoutSeconds > 0 ? timeoutSeconds : 0);
        deadline = start + std::chrono::duration_cast<Clock::duration>(span);
    }
    std::optional<Clock::time_point> ended;
    std::optional<Clock::time_point> terminated;
    bool killed = false;
    bool statusLost = false;
    int waitStatus = 0;

    const std::array<Descriptor*, 2> pipes{&outPipe->read, &errPipe->read};
    const std::array<std::string*, 2> sinks{&result.out, &result.err};
    while (true) {
        const auto now = Clock::now();
        if (!ended) {
            const pid_t reaped = ::waitpid(pid, &waitStatus, WNOHANG);
            if (reaped == pid) {
                ended = now;
            } else if (reaped < 0 && errno == ECHILD) {
                // Someone else reaped the child (SIGCHLD ignored by the process): its end is
                // known, its status is not.
                ended = now;
                statusLost = true;
            }
        }
        if (ended) {
            if (!pipes[0]->valid() && !pipes[1]->valid()) {
                break;
            }
            if (now - *ended >= drainGrace) {
                break;
            }
        } else if (!terminated && deadline && now >= *deadline) {
            ::kill(pid, SIGTERM);
            terminated = now;
        } else if (terminated && !killed && now - *terminated >= killGrace) {
            ::kill(pid, SIGKILL);
            killed = true;
        }
        drainOnce(pipes, sinks);
    }
    result.status = statusLost ? -1 : statusOf(waitStatus);
    return result;
}

} // namespace

ChildResult runChild(const std::string& executable, const std::vector<std::string>& arguments,
                     double timeoutSeconds) {
    return run(executable, arguments, timeoutSeconds, std::nullopt);
}

ChildResult runChild(const std::string& executable, const std::vector<std::string>& arguments,
                     double timeoutSeconds, const std::string& input) {
    return run(executable, arguments, timeoutSeconds, input);
}

} // namespace ferrow::platform
