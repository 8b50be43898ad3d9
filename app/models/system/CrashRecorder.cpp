#include "models/system/CrashRecorder.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cxxabi.h>
#include <exception>
#include <typeinfo>

#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale::crashRecorder {
namespace {

// Everything the handlers read is prepared at install time in fixed buffers: a crash handler may
// neither allocate nor take locks.
constexpr std::size_t pathCapacity = 4096;
char reportFolder[pathCapacity] = {};
char appVersion[128] = {};
std::atomic<bool> enabled{false};
std::atomic<bool> reported{false};
bool installed = false;
std::terminate_handler previousTerminate = nullptr;

constexpr int recordedSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// Room for the handlers to run when the stack itself overflowed.
alignas(16) char alternateStack[64 * 1024];

void copyInto(char* buffer, std::size_t capacity, const std::string& text) {
    const std::size_t length = text.size() < capacity - 1 ? text.size() : capacity - 1;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

// Async-signal-safe text building on a caller-owned buffer.
struct Line {
    char text[pathCapacity + 256] = {};
    std::size_t length = 0;

    Line& add(const char* part) {
        while (part != nullptr && *part != '\0' && length < sizeof(text) - 1) {
            text[length++] = *part++;
        }
        return *this;
    }
    Line& add(unsigned long long number) {
        char digits[24];
        std::size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number != 0);
        while (count > 0 && length < sizeof(text) - 1) {
            text[length++] = digits[--count];
        }
        return *this;
    }
    void writeTo(int fd) const {
        std::size_t done = 0;
        while (done < length) {
            const ssize_t written = ::write(fd, text + done, length - done);
            if (written <= 0) {
                return;
            }
            done += static_cast<std::size_t>(written);
        }
    }
};

const char* signalName(int signal) {
    switch (signal) {
    case SIGABRT:
        return "SIGABRT";
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    default:
        return "signal";
    }
}

// Makes the report folder and every missing folder above it.
void makeFolders() {
    char path[pathCapacity];
    std::memcpy(path, reportFolder, pathCapacity);
    for (char* at = path + 1; *at != '\0'; ++at) {
        if (*at == '/') {
            *at = '\0';
            ::mkdir(path, 0700);
            *at = '/';
        }
    }
    ::mkdir(path, 0700);
}

// Opens a new report file; -1 when none can be made.
int openReport(std::time_t now) {
    makeFolders();
    Line path;
    path.add(reportFolder).add("/crash-").add(static_cast<unsigned long long>(now)).add("-");
    path.add(static_cast<unsigned long long>(::getpid())).add(".txt");
    path.text[path.length] = '\0';
    return ::open(path.text, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

// Writes one report with `reason` (and `detail`, when given). Only the first report of a process
// is written: an uncaught exception ends in SIGABRT, which must not add a second one.
void writeReport(const char* reason, const char* detail) {
    if (!enabled.load() || reported.exchange(true)) {
        return;
    }
    const std::time_t now = std::time(nullptr);
    const int fd = openReport(now);
    if (fd < 0) {
        return;
    }
    Line head;
    head.add("Brimvale ").add(appVersion).add("\n");
    head.add("reason: ").add(reason);
    if (detail != nullptr && *detail != '\0') {
        head.add(": ").add(detail);
    }
    head.add("\n");
    head.add("time: ").add(static_cast<unsigned long long>(now)).add("\n");
    head.add("pid: ").add(static_cast<unsigned long long>(::getpid())).add("\n");
    head.add("frames:\n");
    head.writeTo(fd);
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, fd);
    ::close(fd);
}

void onSignal(int signal) {
    writeReport(signalName(signal), nullptr);
    // The system's own handling follows: the default action, core dump included.
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

void onTerminate() {
    // Outside a signal handler here, so the exception may be looked at with the usual tools.
    const char* what = "unknown";
    std::string text;
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            int status = 0;
            char* type = abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status);
            text = std::string(status == 0 && type != nullptr ? type : typeid(error).name()) +
                   ": " + error.what();
            std::free(type);
            what = text.c_str();
        } catch (...) {
            const std::type_info* type = abi::__cxa_current_exception_type();
            if (type != nullptr) {
                text = type->name();
                what = text.c_str();
            }
        }
        writeReport("uncaught exception", what);
    } else {
        writeReport("terminate called", nullptr);
    }
    // The runtime's own handler tells on the terminal what was thrown, then aborts.
    if (previousTerminate != nullptr) {
        previousTerminate();
    }
    std::abort();
}

} // namespace

void install(const std::string& folder, const std::string& version) {
    copyInto(reportFolder, pathCapacity, folder);
    copyInto(appVersion, sizeof(appVersion), version);
    if (installed) {
        return;
    }
    installed = true;
    // Loads the unwinder now: a first backtrace() inside a crash handler would load a library.
    void* warmUp[1];
    ::backtrace(warmUp, 1);

    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof(alternateStack);
    ::sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_handler = &onSignal;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : recordedSignals) {
        ::sigaction(signal, &action, nullptr);
    }
    previousTerminate = std::set_terminate(&onTerminate);
}

void setEnabled(bool on) {
    enabled.store(on);
}

bool isEnabled() {
    return enabled.load();
}

} // namespace brimvale::crashRecorder
