#include "host/clutter/ClutterOptions.h"

#include "host/walker/Paths.h"

namespace ferrow {

ClutterOptions::ClutterOptions() : roots{url::home()} {}

} // namespace ferrow
