#include "host/clutter/ClutterOptions.h"

#include "platform/fs/Paths.h"

namespace ferrow {

ClutterOptions::ClutterOptions() : roots{paths::home()} {}

} // namespace ferrow
