#include "shell/platform/Desktop.h"

#include "models/Reveal.h"

#include <QDesktopServices>

namespace brimvale {
namespace {

DesktopHooks& current() {
    static DesktopHooks hooks = DesktopHooks::system();
    return hooks;
}

} // namespace

DesktopHooks DesktopHooks::system() {
    return {[](const QUrl& address) { return QDesktopServices::openUrl(address); },
            [](const QString& path) { revealItem(path.toStdString()); }};
}

namespace desktop {

bool open(const QUrl& address) {
    return current().open && current().open(address);
}

void reveal(const QString& path) {
    if (current().reveal) {
        current().reveal(path);
    }
}

DesktopHooks replaceHooks(DesktopHooks hooks) {
    return std::exchange(current(), std::move(hooks));
}

} // namespace desktop
} // namespace brimvale
