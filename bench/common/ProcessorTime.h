#pragma once

namespace brimvale::bench {

// The processor time the whole process has used so far, user and system, in seconds.
double processorSeconds();

} // namespace brimvale::bench
