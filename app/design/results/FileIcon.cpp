/*
 * Finds a file's MIME type from its name alone and uses it to give the file an icon name, a
 * readable type name and an icon from the icon theme. typeOf feeds lookUp, which keeps one
 * mutex-guarded cache for the whole process and calls ensureTheme before its first lookup in the
 * theme. pixmap draws a Symbols mark when the theme yields a null icon, and the FileIcon widget
 * calls pixmap again on every paint.
 */
#include "design/results/FileIcon.h"

#include "design/style/Palette.h"
#include "design/symbols/Symbols.h"

#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QMutex>
#include <QPainter>
#include <QStandardPaths>

#include <cmath>

namespace brimvale {

namespace {

constexpr auto themeName = "Adwaita";

void ensureTheme() {
    // A function-local static is set up exactly once, even if several threads reach it first
    // together.
    static const bool ready = [] {
        // Platforms without a desktop theme (offscreen) search no icon folders at all.
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& data :
             QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
            const QString icons = data + QStringLiteral("/icons");
            // Adds each existing "icons" folder under the generic data locations that is not
            // already on the search path.
            if (!paths.contains(icons) && QFileInfo(icons).isDir()) {
                paths.append(icons);
            }
        }
        QIcon::setThemeSearchPaths(paths);
        // Only an empty theme name or "hicolor" is replaced; any other theme that is already set
        // is kept.
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor")) {
            QIcon::setThemeName(QString::fromLatin1(themeName));
        }
        return true;
    }();
    Q_UNUSED(ready);
}

QIcon lookUp(const QMimeType& type) {
    // File choosers ask from their models' gathering threads.
    static QMutex lock;
    static QHash<QString, QIcon> cache;
    // The key joins both names, so types that share an icon name but differ in their generic one
    // get separate entries.
    const QString key = type.iconName() + QLatin1Char('|') + type.genericIconName();
    // The lock covers ensureTheme and the theme lookups as well as the cache, so only one thread
    // fills the cache at a time.
    const QMutexLocker locked(&lock);
    const auto found = cache.constFind(key);
    if (found != cache.constEnd()) {
        return *found;
    }
    ensureTheme();
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull()) {
        icon = QIcon::fromTheme(type.genericIconName());
    }
    // A null icon is cached too, so a type the theme lacks is not looked up again.
    cache.insert(key, icon);
    return icon;
}

// By the name alone: the database's default also reads a file whose name does not settle its
// type, and reading a file moves its access time, which tells when it was last used.
QMimeType typeOf(const QString& path) {
    static const QMimeDatabase database;
    // This asks the file system what the path is but does not read the file's contents.
    if (QFileInfo(path).isDir()) {
        return database.mimeTypeForName(QStringLiteral("inode/directory"));
    }
    return database.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
}

} // namespace

QString FileIcons::iconName(const QString& path) {
    return typeOf(path).iconName();
}

QString FileIcons::typeName(const QString& path) {
    const QMimeType type = typeOf(path);
    // When the database has no readable description, the type's own name is used instead.
    return type.comment().isEmpty() ? type.name() : type.comment();
}

QIcon FileIcons::themed(const QString& path) {
    return lookUp(typeOf(path));
}

QPixmap FileIcons::pixmap(const QString& path, int side, qreal devicePixelRatio) {
    const QIcon icon = themed(path);
    if (!icon.isNull()) {
        return icon.pixmap(QSize(side, side), devicePixelRatio);
    }
    // No theme here: a plain mark of our own.
    QPixmap fallback(QSize(side, side) * devicePixelRatio);
    fallback.setDevicePixelRatio(devicePixelRatio);
    fallback.fill(Qt::transparent);
    QPainter painter(&fallback);
    const bool folder = QFileInfo(path).isDir();
    Symbols::paint(painter, QRectF(0, 0, side, side),
                   folder ? QStringLiteral("folder") : QStringLiteral("doc.text"),
                   palette::ink3.resolve());
    return fallback;
}

FileIcon::FileIcon(const QString& path, qreal size, QWidget* parent)
    : QWidget(parent), path_(path), size_(size) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize FileIcon::sizeHint() const {
    const int side = static_cast<int>(std::ceil(size_));
    return {side, side};
}

void FileIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Rounded up the same way as sizeHint, so a size of 15.5 fills the 16-pixel square the widget
    // asked for.
    const int side = static_cast<int>(std::ceil(size_));
    painter.drawPixmap(QRect(0, 0, side, side),
                       FileIcons::pixmap(path_, side, devicePixelRatioF()));
}

} // namespace brimvale
