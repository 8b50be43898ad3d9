/*
 * Defines the shell's logging category that the header declares.
 */
#include "shell/Logging.h"

namespace brimvale {

Q_LOGGING_CATEGORY(lcShell, "brimvale.shell")

} // namespace brimvale
