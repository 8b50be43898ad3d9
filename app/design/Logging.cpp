/*
 * Defines the design system's logging category, which Logging.h declares for other files.
 */
#include "design/Logging.h"

namespace brimvale {

Q_LOGGING_CATEGORY(lcDesign, "brimvale.design")

} // namespace brimvale
