#pragma once

#include <QAbstractFileIconProvider>

namespace brimvale {

// The icons and type names of a file system model's rows, told by each file's name alone (a
// folder's by what it is). Qt's own provider reads a file whose name does not settle its type,
// and a read moves the file's access time: browsing a folder would make every file in it look
// just used. Called from the model's gathering thread.
class NameIconProvider final : public QAbstractFileIconProvider {
public:
    // Make it on the GUI thread: the icon theme is set up then, not on the gathering thread.
    NameIconProvider();

    using QAbstractFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

} // namespace brimvale
