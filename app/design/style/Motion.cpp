/*
 * Keeps the global animation switch in one atomic flag, read from BRIMVALE_MOTION on first use and
 * changeable at run time.
 */
#include "design/style/Motion.h"

#include <QByteArray>
#include <QtGlobal>

#include <atomic>

namespace brimvale {

namespace {

std::atomic<bool>& flag() {
    // Any value but "off", ignoring case and surrounding spaces, and also an unset variable,
    // leaves motion on.
    static std::atomic<bool> enabled{qgetenv("BRIMVALE_MOTION").trimmed().toLower() != "off"};
    return enabled;
}

} // namespace

bool Motion::enabled() {
    return flag().load();
}

void Motion::setEnabled(bool enabled) {
    flag().store(enabled);
}

} // namespace brimvale
