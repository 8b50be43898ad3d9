/*
 * Defines the lcModels category that the header declares.
 */
#include "models/Logging.h"

namespace brimvale {

Q_LOGGING_CATEGORY(lcModels, "brimvale.models")

} // namespace brimvale
