#include "common/AppIcons.h"

#include "common/PathTexts.h"
#include "core/Paths.h"
#include "design/results/FileIcon.h"
#include "host/apps/AppText.h"
#include "platform/Environment.h"
#include "platform/desktop/KeyFile.h"
#include "platform/fs/PathChecks.h"
#include "platform/fs/RealPath.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>

#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

namespace brimvale {
namespace {

namespace platform = ferrow::platform;
namespace paths = ferrow::paths;
using Origin = ferrow::InstalledApp::Origin;

constexpr std::string_view entryGroup = "Desktop Entry";
constexpr std::array<std::string_view, 3> imageExtensions{".png", ".svg", ".xpm"};

// Where icon themes are searched: the user's folders, the data folders' and Flatpak's exports.
std::vector<std::string> themeFolders(const platform::Environment& environment) {
    std::vector<std::string> folders{environment.dataHome + "/icons", environment.home + "/.icons"};
    for (const std::string& data : environment.dataDirs) {
        folders.push_back(data + "/icons");
    }
    for (const std::string& installation :
         {environment.flatpakUserInstallation, environment.flatpakSystemInstallation}) {
        if (!installation.empty()) {
            folders.push_back(installation + "/exports/share/icons");
        }
    }
    return folders;
}

// Adds the environment's icon folders that exist to the theme search path, once each. Without a
// theme of the desktop (the offscreen platform) the fallback theme is searched.
void prepareTheme() {
    const auto environment = platform::Environment::current();
    QStringList searched = QIcon::themeSearchPaths();
    bool changed = false;
    for (const std::string& folder : themeFolders(*environment)) {
        const QString path = QFile::decodeName(QByteArray::fromStdString(folder));
        if (!searched.contains(path) && paths::isDirectory(folder)) {
            searched.append(path);
            changed = true;
        }
    }
    if (changed) {
        QIcon::setThemeSearchPaths(searched);
    }
    if (QIcon::themeName().isEmpty()) {
        QIcon::setThemeName(QStringLiteral("hicolor"));
    }
}

// The image file at `path` as an icon; null when it is missing or no image Qt can read.
QIcon fromFile(const std::string& path) {
    if (!paths::exists(path) || paths::isDirectory(path)) {
        return {};
    }
    QIcon icon(QFile::decodeName(QByteArray::fromStdString(path)));
    if (icon.pixmap(QSize(16, 16)).isNull()) {
        return {};
    }
    return icon;
}

bool hasImageExtension(std::string_view name) {
    for (const std::string_view extension : imageExtensions) {
        if (name.size() > extension.size() && name.ends_with(extension)) {
            return true;
        }
    }
    return false;
}

// The file a legacy icon name stands for in the data folders' "pixmaps".
QIcon fromPixmapFolders(const std::string& name) {
    const auto environment = platform::Environment::current();
    std::vector<std::string> folders{environment->dataHome};
    folders.insert(folders.end(), environment->dataDirs.begin(), environment->dataDirs.end());
    for (const std::string& data : folders) {
        const std::string base = data + "/pixmaps/" + name;
        if (hasImageExtension(name)) {
            if (QIcon icon = fromFile(base); !icon.isNull()) {
                return icon;
            }
            continue;
        }
        for (const std::string_view extension : imageExtensions) {
            if (QIcon icon = fromFile(base + std::string(extension)); !icon.isNull()) {
                return icon;
            }
        }
    }
    return {};
}

QIcon lookUpNamed(const std::string& value) {
    const std::string name = platform::desktopUnescaped(value);
    if (name.empty()) {
        return {};
    }
    if (name.front() == '/') {
        return fromFile(name);
    }
    if (name.find('/') != std::string::npos) {
        return {}; // a relative path names no file we could find
    }
    prepareTheme();
    // A name written with its file's extension is still a theme name without it.
    std::string themeName = name;
    if (hasImageExtension(themeName)) {
        themeName.resize(themeName.rfind('.'));
    }
    QIcon icon = QIcon::fromTheme(QString::fromStdString(themeName));
    if (!icon.isNull() && !icon.pixmap(QSize(16, 16)).isNull()) {
        return icon;
    }
    return fromPixmapFolders(name);
}

std::optional<std::string> entryIcon(const std::string& entryPath) {
    const auto file = platform::KeyFile::read(entryPath, platform::KeyFile::Syntax::desktopEntry);
    if (!file) {
        return std::nullopt;
    }
    return file->value(entryGroup, "Icon");
}

// Whether a command's program is the file whose real path is `target`.
bool runs(const std::optional<std::string>& program, const std::string& appImage,
          const std::string& target) {
    return program && !program->empty() &&
           (*program == appImage || *program == target || platform::realPath(*program) == target);
}

// The entry an integration of the AppImage wrote to the user's applications folder.
std::optional<std::string> integratedEntry(const std::string& appImage) {
    const std::string target = platform::realPath(appImage).value_or(appImage);
    const std::string folder = platform::Environment::current()->dataHome + "/applications";
    for (const std::string& name : ferrow::apptext::entryNames(folder)) {
        if (!name.ends_with(".desktop")) {
            continue;
        }
        const std::string path = paths::appending(folder, name);
        const auto file = platform::KeyFile::read(path, platform::KeyFile::Syntax::desktopEntry);
        if (!file) {
            continue;
        }
        const auto exec = file->value(entryGroup, "Exec");
        const auto tryExec = file->value(entryGroup, "TryExec");
        if (runs(exec ? platform::commandProgram(*exec) : std::nullopt, appImage, target) ||
            runs(tryExec, appImage, target)) {
            return path;
        }
    }
    return std::nullopt;
}

// A Flatpak application's folder is "<installation>/app/<id>"; its entry and icons are exported
// to "<installation>/exports/share".
QIcon flatpakIcon(const ferrow::InstalledApp& app) {
    const std::string installation = paths::parent(paths::parent(app.url));
    const std::string entry =
        installation + "/exports/share/applications/" + app.bundleID + ".desktop";
    if (const auto icon = entryIcon(entry)) {
        return lookUpNamed(*icon);
    }
    return lookUpNamed(app.bundleID);
}

// Lookups made, by what they were made for.
QHash<QByteArray, QIcon>& cache() {
    static QHash<QByteArray, QIcon> icons;
    return icons;
}

template <typename Look> QIcon cached(const QByteArray& key, Look look) {
    auto& icons = cache();
    const auto found = icons.constFind(key);
    if (found != icons.constEnd()) {
        return *found;
    }
    QIcon icon = look();
    icons.insert(key, icon);
    return icon;
}

} // namespace

QIcon AppIcons::named(const std::string& value) {
    return cached("n:" + QByteArray::fromStdString(value), [&] { return lookUpNamed(value); });
}

QIcon AppIcons::ofEntry(const std::string& entryPath) {
    return cached("e:" + QByteArray::fromStdString(entryPath), [&] {
        const auto icon = entryIcon(entryPath);
        return icon ? lookUpNamed(*icon) : QIcon();
    });
}

QIcon AppIcons::of(const ferrow::InstalledApp& app) {
    const QByteArray key =
        QByteArray::number(static_cast<int>(app.origin)) + ':' + QByteArray::fromStdString(app.url);
    return cached(key, [&]() -> QIcon {
        switch (app.origin) {
        case Origin::package:
            return ofEntry(app.url);
        case Origin::flatpakUser:
        case Origin::flatpakSystem:
            return flatpakIcon(app);
        case Origin::appImage:
            if (const auto entry = integratedEntry(app.url)) {
                return ofEntry(*entry);
            }
            return {};
        case Origin::bundle:
            return {};
        }
        return {};
    });
}

QPixmap AppIcons::pixmap(const QIcon& icon, const std::string& fallbackPath, int side,
                         qreal devicePixelRatio) {
    if (!icon.isNull()) {
        QPixmap drawn = icon.pixmap(QSize(side, side), devicePixelRatio);
        if (!drawn.isNull()) {
            return drawn;
        }
    }
    return FileIcons::pixmap(pathtexts::shown(fallbackPath), side, devicePixelRatio);
}

AppIcon::AppIcon(QIcon icon, std::string fallbackPath, qreal size, QWidget* parent)
    : QWidget(parent), icon_(std::move(icon)), fallbackPath_(std::move(fallbackPath)), size_(size) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AppIcon::setIcon(QIcon icon, std::string fallbackPath) {
    icon_ = std::move(icon);
    fallbackPath_ = std::move(fallbackPath);
    update();
}

QSize AppIcon::sizeHint() const {
    const int side = static_cast<int>(std::ceil(size_));
    return {side, side};
}

void AppIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int side = static_cast<int>(std::ceil(size_));
    painter.drawPixmap(QRect(0, 0, side, side),
                       AppIcons::pixmap(icon_, fallbackPath_, side, devicePixelRatioF()));
}

} // namespace brimvale
