#pragma once

#include "models/UserFolders.h"

#include <QAbstractItemView>
#include <QFile>
#include <QFileDialog>
#include <QWidget>

namespace brimvale::chooserdialog {

// The folder every chooser of files or folders opens in: the user's home.
inline QString startFolder() {
    return QFile::decodeName(QByteArray::fromStdString(userfolders::home()));
}

// Shows every name in the chooser's views whole, however long.
inline void showWholeNames(QWidget& chooser) {
    for (auto* view : chooser.findChildren<QAbstractItemView*>()) {
        view->setTextElideMode(Qt::ElideNone);
    }
}

// Makes a file dialog Qt's own rather than the desktop's, so that it always has a field to type
// a path into, and opens it in the home folder with names shown whole.
inline void prepare(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDirectory(startFolder());
    showWholeNames(dialog);
}

} // namespace brimvale::chooserdialog
