#pragma once

#include <QLoggingCategory>

namespace brimvale {

// The shell's messages (start-up, windows, tray), under "brimvale.shell".
Q_DECLARE_LOGGING_CATEGORY(lcShell)

} // namespace brimvale
