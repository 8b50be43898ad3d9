#include "screens/settings/FileChooser.h"

#include "common/NameIconProvider.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace brimvale {
namespace {

// One provider for every chooser, living as long as the program: a model asks it from a thread of
// its own, and the model (a child) goes only after the chooser's own members.
NameIconProvider& nameIcons() {
    static NameIconProvider provider;
    return provider;
}

} // namespace

FileChooser::FileChooser(SettingsHooks::Choose what, QWidget* parent)
    : QDialog(parent), model_(new QFileSystemModel(this)), tree_(new QTreeView(this)) {
    setModal(true);
    resize(620, 420);
    QDir::Filters filter = QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden;
    if (what == SettingsHooks::Choose::filesAndFolders) {
        filter |= QDir::Files | QDir::System;
    }
    model_->setFilter(filter);
    model_->setOption(QFileSystemModel::DontUseCustomDirectoryIcons);
    model_->setIconProvider(&nameIcons());
    model_->setRootPath(QDir::rootPath());
    tree_->setModel(model_);
    tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    const QModelIndex home = model_->index(QDir::homePath());
    tree_->setCurrentIndex(home);
    tree_->expand(home);
    tree_->scrollTo(home);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
    QPushButton* open = buttons->button(QDialogButtonBox::Open);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    const auto refresh = [this, open] { open->setEnabled(!chosenPaths().isEmpty()); };
    connect(tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this, refresh);
    refresh();

    auto* column = new QVBoxLayout(this);
    column->addWidget(tree_, 1);
    column->addWidget(buttons);
}

QStringList FileChooser::chosenPaths() const {
    QStringList paths;
    for (const QModelIndex& row : tree_->selectionModel()->selectedRows()) {
        paths << QDir::cleanPath(model_->filePath(row));
    }
    return paths;
}

std::optional<QStringList> FileChooser::run(QWidget* parent, SettingsHooks::Choose what) {
    FileChooser chooser(what, parent);
    if (chooser.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return chooser.chosenPaths();
}

} // namespace brimvale
