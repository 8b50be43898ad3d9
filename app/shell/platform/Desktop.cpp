/*
 * Keeps one process-wide set of desktop hooks, which starts as the system's own and which tests
 * swap and then restore.
 */
#include "shell/platform/Desktop.h"

#include <QDesktopServices>

namespace brimvale {
namespace {

DesktopHooks& current() {
    static DesktopHooks hooks = DesktopHooks::system();
    return hooks;
}

} // namespace

DesktopHooks DesktopHooks::system() {
    return {[](const QUrl& address) { return QDesktopServices::openUrl(address); }};
}

namespace desktop {

bool open(const QUrl& address) {
    // Hooks whose `open` is empty give false instead of calling an empty std::function.
    return current().open && current().open(address);
}

DesktopHooks replaceHooks(DesktopHooks hooks) {
    return std::exchange(current(), std::move(hooks));
}

} // namespace desktop
} // namespace brimvale
