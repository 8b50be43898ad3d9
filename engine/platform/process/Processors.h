#pragma once

namespace ferrow::platform {

// The processors this process may run on (its affinity, so a process limited with `taskset` sees
// its share), at least 1.
int availableProcessors();

} // namespace ferrow::platform
