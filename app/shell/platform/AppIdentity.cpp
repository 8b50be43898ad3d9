#include "shell/platform/AppIdentity.h"

#include "design/chrome/ModuleIcon.h"
#include "design/style/DeferredIcon.h"
#include "design/style/ModuleTheme.h"
#include "host/running/OwnApplication.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

#include <array>

#include <unistd.h>

namespace brimvale::appIdentity {

void registerThisProcess() {
    QCoreApplication::setApplicationName(QString::fromLatin1(name));
    QGuiApplication::setApplicationDisplayName(QString::fromLatin1(name));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(id));
    ferrow::setOwnApplication(ferrow::OwnApplication{id, name, ::getpid()});
}

namespace {

constexpr std::array iconSides{16, 22, 32, 48, 64, 128, 256};

} // namespace

QPixmap iconPixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The Space Lens mark (two rings) on the Smart Scan gradient: the disk seen whole.
    ModuleTheme look = theme(Module::smartScan);
    look.symbol = QStringLiteral("circle.circle");
    const qreal inset = size * 0.06;
    paintModuleIcon(painter, QRectF(inset, inset, size - 2 * inset, size - 2 * inset), look);
    return pixmap;
}

// Painted the first time any size is asked for: an off-screen window never asks, and the desktop
// asks once, when the window maps.
QIcon icon() {
    QList<QSize> sizes;
    for (const int side : iconSides) {
        sizes.append(QSize(side, side));
    }
    return deferredIcon(
        [] {
            QIcon painted;
            for (const int side : iconSides) {
                painted.addPixmap(iconPixmap(side));
            }
            return painted;
        },
        sizes);
}

} // namespace brimvale::appIdentity
