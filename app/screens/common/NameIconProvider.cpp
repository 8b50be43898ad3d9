#include "common/NameIconProvider.h"

#include "design/results/FileIcon.h"

#include <QFileInfo>

namespace brimvale {

NameIconProvider::NameIconProvider() {
    (void)FileIcons::themed(QStringLiteral("/"));
}

QIcon NameIconProvider::icon(const QFileInfo& info) const {
    QIcon themed = FileIcons::themed(info.filePath());
    if (!themed.isNull()) {
        return themed;
    }
    return icon(info.isDir() ? QAbstractFileIconProvider::Folder : QAbstractFileIconProvider::File);
}

QString NameIconProvider::type(const QFileInfo& info) const {
    // The base class names folders, drives and links without reading them; only files are
    // told by their contents there.
    return info.isFile() ? FileIcons::typeName(info.filePath())
                         : QAbstractFileIconProvider::type(info);
}

} // namespace brimvale
