#pragma once

#include "platform/Environment.h"
#include "support/TempDir.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>

#include <algorithm>

namespace brimvale::testsupport {

// A home folder of the test's own, set in the Environment only (the process's HOME stays the
// test home), so a chooser shows that it opens where the Environment says.
class ChooserHome {
public:
    ChooserHome() : scoped_(withHome(folder_.path())) {}

    // The folder as Qt names it, links resolved.
    QString folder() const {
        return QDir(QFile::decodeName(folder_.path().c_str())).canonicalPath();
    }

private:
    static ferrow::platform::Environment withHome(const std::string& home) {
        ferrow::platform::Environment environment = *ferrow::platform::Environment::current();
        environment.home = home;
        return environment;
    }

    ferrow::testsupport::TempDir folder_;
    ferrow::platform::ScopedEnvironment scoped_;
};

// Whether every item view inside the chooser shows names whole, never elided.
inline bool showsWholeNames(const QWidget& chooser) {
    const auto views = chooser.findChildren<QAbstractItemView*>();
    return !views.isEmpty() && std::all_of(views.begin(), views.end(), [](const auto* view) {
        return view->textElideMode() == Qt::ElideNone;
    });
}

// What a chooser built on a file dialog shows as it opens.
struct FileDialogLook {
    QString folder;          // links resolved
    bool ownDialog = false;  // Qt's own, never the desktop's (which may have no path field)
    bool pathField = false;  // a field to type a path into, shown
    bool wholeNames = false; // no name elided
};

inline FileDialogLook lookOf(const QFileDialog& dialog) {
    const auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    return {QDir(dialog.directory()).canonicalPath(),
            dialog.testOption(QFileDialog::DontUseNativeDialog),
            field != nullptr && field->isVisible(), showsWholeNames(dialog)};
}

// The file dialog shown now, wherever it was opened; null when none is.
inline QFileDialog* shownFileDialog() {
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (dialog != nullptr && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

} // namespace brimvale::testsupport
