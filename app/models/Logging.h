#pragma once

#include <QLoggingCategory>

namespace brimvale {

// The models' messages (settings, state), shown or hidden with the "brimvale.models" rules of
// QT_LOGGING_RULES.
Q_DECLARE_LOGGING_CATEGORY(lcModels)

} // namespace brimvale
