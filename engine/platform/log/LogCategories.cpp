#include "platform/log/LogCategories.h"

namespace ferrow::platform {

Q_LOGGING_CATEGORY(lcWalker, "brimvale.walker")
Q_LOGGING_CATEGORY(lcTrash, "brimvale.trash")
Q_LOGGING_CATEGORY(lcHelper, "brimvale.helper")
Q_LOGGING_CATEGORY(lcBus, "brimvale.dbus")
Q_LOGGING_CATEGORY(lcModels, "brimvale.models")
Q_LOGGING_CATEGORY(lcDesign, "brimvale.design")
Q_LOGGING_CATEGORY(lcShell, "brimvale.shell")

} // namespace ferrow::platform
