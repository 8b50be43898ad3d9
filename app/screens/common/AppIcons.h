#pragma once

#include "host/apps/InstalledApp.h"

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <string>

namespace brimvale {

// The icons applications show: the one their desktop entry names in "Icon=", looked up the way a
// desktop looks it up. A name is searched in the icon theme (the user's and the data folders'
// icons, and the icons Flatpak exports for its user and system installations), then in the
// data folders' "pixmaps"; a path is that file. Each lookup reads files, so results are kept by
// the entry or application they were made for. GUI thread only.
struct AppIcons {
    // The icon of an installed application: the entry of a package, the exported entry of a
    // Flatpak application, the entry an integrated AppImage was given in the user's applications
    // folder (its "Exec" or "TryExec" runs the file). The AppImage itself is never opened. Null
    // when there is no such entry or its icon cannot be found.
    static QIcon of(const ferrow::InstalledApp& app);
    // The icon the desktop entry file at `entryPath` names; null when none can be found.
    static QIcon ofEntry(const std::string& entryPath);
    // An "Icon=" value: an absolute path is that image file, a name is looked up as above. Null
    // when nothing is found.
    static QIcon named(const std::string& value);

    // `icon` drawn into a square of `side` logical pixels; the generic icon of the file at
    // `fallbackPath` (its type's icon) when `icon` is null.
    static QPixmap pixmap(const QIcon& icon, const std::string& fallbackPath, int side,
                          qreal devicePixelRatio = 1.0);
};

// An application's icon at a given size: the one it names, else its file's generic icon.
class AppIcon : public QWidget {
    Q_OBJECT
public:
    AppIcon(QIcon icon, std::string fallbackPath, qreal size, QWidget* parent = nullptr);

    const QIcon& icon() const { return icon_; }
    // Shows another application's icon in the same place.
    void setIcon(QIcon icon, std::string fallbackPath);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon icon_;
    std::string fallbackPath_;
    qreal size_;
};

} // namespace brimvale
