/*
 * Gives the version text the build defines as BRIMVALE_VERSION.
 */
#include "models/system/AppVersion.h"

namespace brimvale {

QString appVersion() {
    return QStringLiteral(BRIMVALE_VERSION);
}

} // namespace brimvale
