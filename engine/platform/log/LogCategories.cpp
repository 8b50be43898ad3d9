#include "platform/log/LogCategories.h"

namespace ferrow::platform {

// Debug messages are off until QT_LOGGING_RULES turns them on; information and warnings show.

Q_LOGGING_CATEGORY(lcWalker, "brimvale.walker", QtInfoMsg)
Q_LOGGING_CATEGORY(lcTrash, "brimvale.trash", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHelper, "brimvale.helper", QtInfoMsg)
Q_LOGGING_CATEGORY(lcBus, "brimvale.dbus", QtInfoMsg)
Q_LOGGING_CATEGORY(lcModels, "brimvale.models", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDesign, "brimvale.design", QtInfoMsg)
Q_LOGGING_CATEGORY(lcShell, "brimvale.shell", QtInfoMsg)

} // namespace ferrow::platform
