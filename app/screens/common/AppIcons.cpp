/*
 * Finds application icons asynchronously and caches one QFuture per key, so each entry or
 * application is looked up once while the process runs. icon() either returns the kept future, or
 * starts look(), continues it through continueOn with iconOf to turn the found source into a
 * QIcon, and keeps that future at once. Once an icon is made, found is emitted later; AppIcon
 * widgets repaint on it and read the finished future through known(). pixmap() draws a kept icon,
 * or the file's generic icon when there is none.
 */
#include "common/AppIcons.h"

#include "design/results/FileIcon.h"
#include "models/PathTexts.h"
#include "models/kit/CallLater.h"
#include "models/kit/ContinueOn.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace brimvale {
namespace {

// QFile::decodeName decodes with the local file-name encoding, because these paths are byte
// strings from the file system.
QString localPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// Adds the source's icon theme folders to the theme search path, once each. Without a theme of
// the desktop (the offscreen platform) the fallback theme is searched.
void prepareTheme(const AppIconSource& source) {
    // changed records whether a folder was added, so the search path is set again only then.
    QStringList searched = QIcon::themeSearchPaths();
    bool changed = false;
    for (const std::string& folder : source.themeFolders) {
        const QString path = localPath(folder);
        if (!searched.contains(path)) {
            searched.append(path);
            changed = true;
        }
    }
    if (changed) {
        QIcon::setThemeSearchPaths(searched);
    }
    // An existing theme name is kept; hicolor is set only when no theme is named at all.
    if (QIcon::themeName().isEmpty()) {
        QIcon::setThemeName(QStringLiteral("hicolor"));
    }
}

// Whether the icon gives a picture to draw.
bool draws(const QIcon& icon) {
    // A non-null QIcon can still yield no pixmap, for example one made from a file that is not an
    // image. Drawing a 16-pixel test pixmap lets a failed theme icon fall through to the source's
    // files.
    return !icon.isNull() && !icon.pixmap(QSize(16, 16)).isNull();
}

// The icon a source stands for: the theme's, else the first of its files that is an image.
QIcon iconOf(const AppIconSource& source) {
    // The theme is tried only when the source names a theme icon. Otherwise only the files are
    // tried, in their order.
    if (!source.themeName.empty()) {
        prepareTheme(source);
        if (QIcon icon = QIcon::fromTheme(QString::fromStdString(source.themeName)); draws(icon)) {
            return icon;
        }
    }
    for (const std::string& file : source.files) {
        if (QIcon icon(localPath(file)); draws(icon)) {
            return icon;
        }
    }
    // When nothing draws, the result is a null icon. That future is kept like any other, so the
    // same key never starts a second lookup.
    return {};
}

QByteArray appKey(const ferrow::InstalledApp& app) {
    // The key joins the origin's number and the URL, so origin 2 with URL "x" gives "2:x" and the
    // same URL from two origins is kept twice.
    return QByteArray::number(static_cast<int>(app.origin)) + ':' +
           QByteArray::fromStdString(app.url);
}

QByteArray entryKey(const std::string& entryPath) {
    // The "e:" prefix keeps entry keys apart from application keys, which begin with a digit.
    return "e:" + QByteArray::fromStdString(entryPath);
}

// The icon of a finished lookup; null until it finished.
QIcon known(const QFuture<QIcon>& lookup) {
    // A finished lookup that holds no result gives a null icon instead of having result() read
    // from it.
    return lookup.isFinished() && lookup.resultCount() > 0 ? lookup.result() : QIcon();
}

} // namespace

// Made on the first call only. Its parent is the application object, which deletes it.
AppIcons& AppIcons::shared() {
    // The application owns it, so that the icons go before the application does.
    static AppIcons* const icons = new AppIcons(QCoreApplication::instance());
    return *icons;
}

QFuture<QIcon> AppIcons::icon(const QByteArray& key,
                              const std::function<QFuture<AppIconSource>()>& look) {
    // A kept future may still be running; callers that need the icon now read it through known().
    const auto kept = icons_.constFind(key);
    if (kept != icons_.constEnd()) {
        return *kept;
    }
    QFuture<QIcon> lookup = continueOn(this, look(), [this](const AppIconSource& source) {
        QIcon icon = iconOf(source);
        // Told once the icon is kept, so that asking again finds it.
        callLater(this, [this] { emit found(); });
        return icon;
    });
    // The future is stored before the lookup ends, so asking again while it runs shares it instead
    // of starting a second one.
    icons_.insert(key, lookup);
    return lookup;
}

QFuture<QIcon> AppIcons::lookUp(const ferrow::InstalledApp& app) {
    // look is called only when no future is kept for the key, so the lambda's copy of app is used
    // at most once per key.
    return shared().icon(appKey(app), [app] { return AppIconSource::lookUp(app); });
}

QFuture<QIcon> AppIcons::lookUpEntry(const std::string& entryPath) {
    return shared().icon(entryKey(entryPath),
                         [entryPath] { return AppIconSource::lookUpEntry(entryPath); });
}

bool AppIcons::isLookingUp() {
    // Every kept future is checked; this is true while any one of them has not finished.
    const auto& icons = shared().icons_;
    return std::any_of(icons.cbegin(), icons.cend(),
                       [](const QFuture<QIcon>& lookup) { return !lookup.isFinished(); });
}

QIcon AppIcons::of(const ferrow::InstalledApp& app) {
    // The first call starts the lookup and gives null; after found, a repaint that calls this
    // again gets the icon.
    return known(lookUp(app));
}

QIcon AppIcons::ofEntry(const std::string& entryPath) {
    return known(lookUpEntry(entryPath));
}

QPixmap AppIcons::pixmap(const QIcon& icon, const std::string& fallbackPath, int side,
                         qreal devicePixelRatio) {
    if (!icon.isNull()) {
        // A non-null icon that draws nothing at this size also falls back to the file's generic
        // icon.
        QPixmap drawn = icon.pixmap(QSize(side, side), devicePixelRatio);
        if (!drawn.isNull()) {
            return drawn;
        }
    }
    return FileIcons::pixmap(pathtexts::shown(fallbackPath), side, devicePixelRatio);
}

AppIcon::AppIcon(Look look, std::string fallbackPath, qreal size, QWidget* parent)
    : QWidget(parent), look_(std::move(look)), fallbackPath_(std::move(fallbackPath)), size_(size) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Every AppIcon repaints on any found signal, not only on its own. Painting calls look_ again,
    // which then reads the finished future.
    connect(&AppIcons::shared(), &AppIcons::found, this, qOverload<>(&QWidget::update));
}

QIcon AppIcon::icon() const {
    // Without a look the icon is null, and paintEvent draws the fallback file's icon.
    return look_ ? look_() : QIcon();
}

void AppIcon::setIcon(Look look, std::string fallbackPath) {
    look_ = std::move(look);
    fallbackPath_ = std::move(fallbackPath);
    update();
}

QSize AppIcon::sizeHint() const {
    // A fractional size is rounded up, so 23.5 gives a 24-pixel square and the icon never gets
    // less room than asked.
    const int side = static_cast<int>(std::ceil(size_));
    return {side, side};
}

void AppIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int side = static_cast<int>(std::ceil(size_));
    // The pixmap is asked for at the widget's device pixel ratio, so at ratio 2 a 24-pixel square
    // is drawn from a denser image.
    painter.drawPixmap(QRect(0, 0, side, side),
                       AppIcons::pixmap(icon(), fallbackPath_, side, devicePixelRatioF()));
}

} // namespace brimvale
