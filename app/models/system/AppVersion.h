#pragma once

#include <QString>

namespace brimvale {

// The application's version ("0.1.0"), as the build gives it.
QString appVersion();

} // namespace brimvale
