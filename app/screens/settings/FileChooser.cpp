#include "screens/settings/FileChooser.h"

#include "common/ChooserDialog.h"
#include "common/NameIconProvider.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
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
    : QDialog(parent), model_(new QFileSystemModel(this)), path_(new QLineEdit(this)),
      tree_(new QTreeView(this)) {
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
    // Names whole: the name column as wide as its longest name, the tree scrolling sideways.
    chooserdialog::showWholeNames(*this);
    tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { path_->setText(model_->filePath(current)); });
    path_->setClearButtonEnabled(true);
    connect(path_, &QLineEdit::returnPressed, this, &FileChooser::goToTypedPath);
    goTo(chooserdialog::startFolder());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
    QPushButton* open = buttons->button(QDialogButtonBox::Open);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    const auto refresh = [this, open] { open->setEnabled(!chosenPaths().isEmpty()); };
    connect(tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this, refresh);
    refresh();

    auto* column = new QVBoxLayout(this);
    column->addWidget(path_);
    column->addWidget(tree_, 1);
    column->addWidget(buttons);
}

bool FileChooser::goTo(const QString& path) {
    const QModelIndex found = model_->index(QDir::cleanPath(path));
    if (!found.isValid()) {
        return false;
    }
    // Every folder above unfolded, so that the item shows among its neighbours.
    for (QModelIndex above = found.parent(); above.isValid(); above = above.parent()) {
        tree_->expand(above);
    }
    tree_->setCurrentIndex(found);
    tree_->expand(found);
    tree_->scrollTo(found, QAbstractItemView::PositionAtTop);
    return true;
}

void FileChooser::goToTypedPath() {
    QString typed = path_->text().trimmed();
    if (typed == QStringLiteral("~") || typed.startsWith(QStringLiteral("~/"))) {
        typed.replace(0, 1, chooserdialog::startFolder());
    }
    if (!goTo(typed)) {
        // Nothing to open: Return, which also presses Open, chooses nothing.
        tree_->clearSelection();
    }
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
