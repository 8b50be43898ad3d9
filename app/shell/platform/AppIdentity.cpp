#include "shell/platform/AppIdentity.h"

#include "design/chrome/ModuleIcon.h"
#include "design/style/ModuleTheme.h"
#include "host/running/OwnApplication.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <array>
#include <memory>
#include <optional>

#include <unistd.h>

namespace brimvale::appIdentity {

void registerThisProcess() {
    QCoreApplication::setApplicationName(QString::fromLatin1(name));
    QGuiApplication::setApplicationDisplayName(QString::fromLatin1(name));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(id));
    ferrow::setOwnApplication(ferrow::OwnApplication{id, name, ::getpid()});
}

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

namespace {

constexpr std::array iconSizes{16, 22, 32, 48, 64, 128, 256};

// Paints the icon's sizes the first time any of them is asked for: an off-screen window never
// asks, and the desktop asks once, when the window maps.
class DeferredIconEngine final : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painted().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return painted().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return painted().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return painted().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        QList<QSize> sizes;
        for (const int side : iconSizes) {
            sizes.append(QSize(side, side));
        }
        return sizes;
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("brimvale-app-icon"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& painted() {
        if (!icon_->has_value()) {
            QIcon icon;
            for (const int side : iconSizes) {
                icon.addPixmap(iconPixmap(side));
            }
            *icon_ = icon;
        }
        return **icon_;
    }

    // Shared by the copies Qt makes, so that the sizes are painted once.
    std::shared_ptr<std::optional<QIcon>> icon_ = std::make_shared<std::optional<QIcon>>();
};

} // namespace

QIcon icon() {
    return QIcon(new DeferredIconEngine());
}

} // namespace brimvale::appIdentity
