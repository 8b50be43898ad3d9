#pragma once

#include <QLoggingCategory>

namespace brimvale {

// The design system's messages (fonts, symbols), under "brimvale.design".
Q_DECLARE_LOGGING_CATEGORY(lcDesign)

} // namespace brimvale
