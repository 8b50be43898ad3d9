#pragma once

#include <thread>

namespace brimvale {

// Loads fontconfig's configuration and font cache on a thread of its own, the larger part of what
// the first text on screen costs, while the main thread connects to the display and the session
// bus. `wait` before the interface reads the font list: the font database then finds fontconfig
// ready instead of loading it itself.
class FontconfigWarmup {
public:
    FontconfigWarmup();
    // Waits for the loading to end; it is done by then, or sooner than the main thread would do it
    // anew.
    void wait();

private:
    std::jthread loader_;
};

} // namespace brimvale
