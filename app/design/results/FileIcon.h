#pragma once

#include <QIcon>
#include <QWidget>

namespace brimvale {

// Icons of files by their type: the MIME database's icon name looked up in the icon theme
// ("Adwaita" when none is set), then the type's generic icon, then our own plain document or
// folder mark when no theme has either. Cached by icon name. The type is told by the file's name
// (a folder's by what it is), never by its contents: a file is not read to show it, so its
// access time stays. `themed`, `iconName` and `typeName` may be called from any thread.
struct FileIcons {
    // The themed icon of the file at `path`; null when the theme has none.
    static QIcon themed(const QString& path);
    // The file's icon drawn into a square pixmap of `side` logical pixels.
    static QPixmap pixmap(const QString& path, int side, qreal devicePixelRatio = 1.0);
    // The icon name the MIME database gives for the file.
    static QString iconName(const QString& path);
    // The name of the file's type as the MIME database words it ("PDF document").
    static QString typeName(const QString& path);
};

// A file's icon at a given size, looked up again each time it is painted.
class FileIcon : public QWidget {
    Q_OBJECT
public:
    FileIcon(const QString& path, qreal size, QWidget* parent = nullptr);

    QString path() const { return path_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString path_;
    qreal size_;
};

} // namespace brimvale
