#pragma once

namespace brimvale {

// The one switch for every animation. Off (tests, the gallery, BRIMVALE_MOTION=off): animations
// jump to their end state and spinning or pulsing marks rest at a fixed position.
struct Motion {
    static bool enabled();
    static void setEnabled(bool enabled);
};

} // namespace brimvale
