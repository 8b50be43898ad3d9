/*
 * Sets the home folder as the only default root.
 */
#include "host/clutter/ClutterOptions.h"

#include "platform/HomePaths.h"

namespace ferrow {

ClutterOptions::ClutterOptions() : roots{paths::home()} {}

} // namespace ferrow
