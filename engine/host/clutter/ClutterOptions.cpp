#include "host/clutter/ClutterOptions.h"

#include "host/walker/Paths.h"

namespace ferrow {

ClutterOptions::ClutterOptions() : roots{paths::home()} {}

} // namespace ferrow
