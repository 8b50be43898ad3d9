#pragma once

#include "host/apps/InstalledApp.h"
#include "models/AppIconSource.h"

#include <QFuture>
#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>

namespace brimvale {

// The icons applications show: the one their desktop entry names in "Icon=" (see
// `AppIconSource`). The entries and files are looked for on a worker; asked for an icon, this
// gives the one found so far and starts its lookup the first time, and `found` tells when a lookup
// has ended so that what shows icons asks again. Icons are kept by the entry or application they
// were made for. GUI thread only.
class AppIcons final : public QObject {
    Q_OBJECT
public:
    // The application's one.
    static AppIcons& shared();

    // The icon of an installed application; null while it is looked up or when none was found.
    static QIcon of(const ferrow::InstalledApp& app);
    // The icon the desktop entry file at `entryPath` names; null while it is looked up or when
    // none was found.
    static QIcon ofEntry(const std::string& entryPath);
    // The icon of an installed application once it has been looked up.
    static QFuture<QIcon> lookUp(const ferrow::InstalledApp& app);
    // The icon the desktop entry file at `entryPath` names, once it has been looked up.
    static QFuture<QIcon> lookUpEntry(const std::string& entryPath);

    // Whether a lookup has not ended yet.
    static bool isLookingUp();

    // `icon` drawn into a square of `side` logical pixels; the generic icon of the file at
    // `fallbackPath` (its type's icon) when `icon` is null.
    static QPixmap pixmap(const QIcon& icon, const std::string& fallbackPath, int side,
                          qreal devicePixelRatio = 1.0);

signals:
    // A lookup has ended: an icon asked for may be there now.
    void found();

private:
    explicit AppIcons(QObject* parent) : QObject(parent) {}

    // The icon kept for `key`, the lookup `look` started when there is none yet.
    QFuture<QIcon> icon(const QByteArray& key, const std::function<QFuture<AppIconSource>()>& look);

    QHash<QByteArray, QFuture<QIcon>> icons_;
};

// An application's icon at a given size: the one it names, else its file's generic icon. Shows
// the icon `look` gives again whenever a lookup ends.
class AppIcon : public QWidget {
    Q_OBJECT
public:
    using Look = std::function<QIcon()>;

    AppIcon(Look look, std::string fallbackPath, qreal size, QWidget* parent = nullptr);

    QIcon icon() const;
    // Shows another application's icon in the same place.
    void setIcon(Look look, std::string fallbackPath);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
    std::string fallbackPath_;
    qreal size_;
};

} // namespace brimvale
