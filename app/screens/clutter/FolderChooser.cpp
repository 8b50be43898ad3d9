/*
 * Supplies the application's FolderChooser: a window-modal folder dialog that deletes itself on
 * close and lets several folders be selected in its item views. Chosen paths are converted to
 * std::string and passed on only when the dialog is accepted with at least one folder.
 */
#include "clutter/FolderChooser.h"

#include "common/ChooserDialog.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFileDialog>
#include <QPointer>

namespace brimvale {

FolderChooser dialogFolderChooser() {
    return [](QWidget* parent, std::function<void(std::vector<std::string>)> chosen) {
        // open() does not block, so the chooser returns before the user answers; WA_DeleteOnClose
        // frees the dialog afterwards.
        auto* dialog = new QFileDialog(parent);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::WindowModal);
        // Only Qt's own dialog lets several folders be picked at once.
        chooserdialog::prepare(*dialog);
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        dialog->setLabelText(QFileDialog::Accept,
                             QCoreApplication::translate("FolderChooser", "Choose"));
        // The loop runs after prepare and the mode settings, so it reaches the item views of the
        // dialog as configured and widens their selection to several folders.
        for (auto* view : dialog->findChildren<QAbstractItemView*>()) {
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        }
        // The dialog is the connection's context, so the handler and the moved callback go away
        // with it. An accept with nothing selected calls nothing.
        QObject::connect(dialog, &QFileDialog::accepted, dialog,
                         [dialog, chosen = std::move(chosen)] {
                             std::vector<std::string> folders;
                             for (const QString& folder : dialog->selectedFiles()) {
                                 folders.push_back(folder.toStdString());
                             }
                             if (!folders.empty()) {
                                 chosen(std::move(folders));
                             }
                         });
        dialog->open();
    };
}

} // namespace brimvale
