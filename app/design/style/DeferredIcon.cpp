/*
 * Wraps an icon factory in an icon engine that calls the factory only when the icon is first
 * painted, sized or asked for a pixmap. After that, every such request goes to the icon that was
 * made. Clones share one holder, so however many copies Qt makes, the factory runs at most once.
 */
#include "design/style/DeferredIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <memory>
#include <optional>
#include <utility>

namespace brimvale {

namespace {

class DeferredIconEngine final : public QIconEngine {
public:
    DeferredIconEngine(std::function<QIcon()> make, QList<QSize> sizes)
        : made_(std::make_shared<Made>(Made{std::move(make), std::nullopt})),
          sizes_(std::move(sizes)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        made().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return made().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return made().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return made().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        // Sizes given up front are answered without making the icon, so layouts can query them
        // before any paint; an empty list falls through and makes it.
        return sizes_.isEmpty() ? made().availableSizes(mode, state) : sizes_;
    }
    // The engine always reports non-null, so the factory is never run just to answer whether the
    // icon exists.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("brimvale-deferred"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    struct Made {
        std::function<QIcon()> make;
        std::optional<QIcon> icon;
    };

    const QIcon& made() {
        if (!made_->icon.has_value()) {
            made_->icon = made_->make();
        }
        return *made_->icon;
    }

    // Shared by the copies Qt makes, so that the icon is made once.
    std::shared_ptr<Made> made_;
    QList<QSize> sizes_;
};

} // namespace

QIcon deferredIcon(std::function<QIcon()> make, QList<QSize> sizes) {
    return QIcon(new DeferredIconEngine(std::move(make), std::move(sizes)));
}

} // namespace brimvale
