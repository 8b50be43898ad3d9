#pragma once

// Qt hands work between threads inside its own library: a job to a pool thread, a value or a
// progress report back to the GUI thread in a posted event. The locks it takes there are out of
// ThreadSanitizer's sight when Qt is built without it, so every such hand-off would look like a
// race. The application marks its hand-offs instead: what a thread did before `send` on a channel
// happens before what another thread does after a later `receive` on it. Nothing in other
// builds.

#if defined(__SANITIZE_THREAD__)
#define BRIMVALE_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define BRIMVALE_THREAD_SANITIZER 1
#endif
#endif

#ifdef BRIMVALE_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace brimvale::handoff {

// A channel is any address both sides agree on.
struct Channel {
    char address = 0;
};

// Jobs handed to a pool thread, their values handed back, progress reports handed back.
inline Channel toWorkers;
inline Channel toGui;
inline Channel reports;

inline void send([[maybe_unused]] Channel& channel) {
#ifdef BRIMVALE_THREAD_SANITIZER
    __tsan_release(&channel.address);
#endif
}

inline void receive([[maybe_unused]] Channel& channel) {
#ifdef BRIMVALE_THREAD_SANITIZER
    __tsan_acquire(&channel.address);
#endif
}

} // namespace brimvale::handoff
