/*
 * Builds the path-list tabs: a wrapped explanation, a single-selection list of paths and a row of
 * buttons. Every change goes through save, which stores the whole list under the tab's key;
 * refresh then rebuilds the rows, the explanation and Remove's state from paths_ and selection_.
 * Subclasses shape the view through the virtual hooks shown, symbolFor, explanationText, canRemove
 * and refreshExtras. Each subclass constructor calls refresh itself, because during the base
 * constructor those calls would not reach the overrides. ProjectFolderSettings asks for the
 * default roots and mounted volumes on a worker and refreshes again when they arrive.
 */
#include "screens/settings/PathListSettings.h"

#include "core/Paths.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Palette.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/symbols/Symbols.h"
#include "design/text/TextView.h"
#include "host/junk/ProjectDependencies.h"
#include "models/Prefs.h"
#include "models/UserFolders.h"
#include "models/kit/Pools.h"
#include "models/modules/ApplicationsSorting.h"
#include "screens/settings/SymbolButton.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

namespace space = metrics::space;
namespace type = metrics::type;

namespace {

// Each row keeps its full path under this role. The visible text may be abbreviated against the
// home folder, so selection and lookups read the role, not the text.
constexpr int pathRole = Qt::UserRole;

// Paints at device pixel ratio 2, so the 32×32 pixmap is 16×16 logical points. That matches the
// list's icon size and stays sharp on double-density screens.
QIcon symbolIcon(const QString& symbol, const QColor& color) {
    QPixmap pixmap(32, 32);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    Symbols::paint(painter, QRectF(0, 0, 16, 16), symbol, color);
    return QIcon(pixmap);
}

} // namespace

// Only builds the widgets: no rows are filled here, since refresh needs the subclass overrides.
PathListSettings::PathListSettings(Prefs& prefs, setting::ListKey key, SettingsHooks::Choose what,
                                   SettingsHooks::Chooser choose, QWidget* parent)
    : QWidget(parent), prefs_(prefs), key_(key), what_(what), choose_(std::move(choose)),
      // Nothing stored, or anything but texts, is an empty list.
      paths_(prefs_.value(key_)), explanation_(new TextView(QString(), this)),
      list_(new QListWidget(this)), buttons_(new QHBoxLayout),
      add_(new SymbolButton(QStringLiteral("plus"), this)),
      remove_(new SymbolButton(QStringLiteral("minus"), this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::rowGap);
    explanation_->setTextFont(Fonts::system(type::callout));
    explanation_->setColor(palette::ink2);
    // As tall as its wrapped lines (a fixed height would keep one line).
    explanation_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    explanation_->setWordWrap(true);
    column->addWidget(explanation_);

    list_->setAccessibleName(tr("Entries"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setAlternatingRowColors(false);
    list_->setIconSize(QSize(16, 16));
    list_->setUniformItemSizes(true);
    column->addWidget(list_, 1);

    add_->setObjectName(QStringLiteral("add"));
    remove_->setObjectName(QStringLiteral("remove"));
    add_->setAccessibleName(tr("Add"));
    nameRemoval();
    buttons_->setContentsMargins(0, 0, 0, 0);
    buttons_->addWidget(add_, 0, Qt::AlignVCenter);
    buttons_->addWidget(remove_, 0, Qt::AlignVCenter);
    buttons_->addStretch(1);
    column->addLayout(buttons_);

    connect(add_, &QToolButton::clicked, this, &PathListSettings::add);
    connect(remove_, &QToolButton::clicked, this, &PathListSettings::remove);
    // Follows the user's clicks. The list allows a single selection, so the front item is the only
    // one, and its full path comes from pathRole.
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        const auto chosen = list_->selectedItems();
        selection_ = chosen.isEmpty()
                         ? std::nullopt
                         : std::optional<QString>(chosen.front()->data(pathRole).toString());
        remove_->setEnabled(canRemove());
        nameRemoval();
    });
}

// Changes the selection from code. selection_ is assigned after the loop, so it ends as `path`
// whatever the selection signals set while rows changed, even when no row matches.
void PathListSettings::select(const std::optional<QString>& path) {
    for (int row = 0; row < list_->count(); ++row) {
        QListWidgetItem* item = list_->item(row);
        item->setSelected(path && item->data(pathRole).toString() == *path);
    }
    selection_ = path;
    remove_->setEnabled(canRemove());
    nameRemoval();
}

void PathListSettings::nameRemoval() {
    // The bus hears what Remove would take away: the selected entry as the list shows it.
    const auto chosen = list_->selectedItems();
    remove_->setAccessibleName(chosen.isEmpty() ? tr("Remove the selected entry")
                                                : tr("Remove %1").arg(chosen.front()->text()));
}

// Stable sort by plainCompare, then unique drops adjacent equal texts. Example: paths {"/b", "/a"}
// and chosen {"/a", "/c"} sort to "/a", "/a", "/b", "/c" and leave "/a", "/b", "/c".
QStringList PathListSettings::merged(const QStringList& paths, const QStringList& chosen) {
    QStringList all = paths + chosen;
    std::stable_sort(all.begin(), all.end(),
                     [](const QString& a, const QString& b) { return plainCompare(a, b) < 0; });
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

// Does nothing without a chooser or when the user cancels.
void PathListSettings::add() {
    if (!choose_) {
        return;
    }
    const auto chosen = choose_(this, what_);
    if (!chosen) {
        return;
    }
    save(merged(paths_, *chosen));
}

// removeAll drops every copy of the selected path. The selection is cleared before save, so
// refresh selects no row. With nothing selected, the unchanged list is still stored.
void PathListSettings::remove() {
    QStringList kept = paths_;
    if (selection_) {
        kept.removeAll(*selection_);
    }
    selection_.reset();
    save(kept);
}

void PathListSettings::save(const QStringList& paths) {
    // Set before storing and refreshing, so shown, canRemove and refreshExtras all see the new
    // list.
    paths_ = paths;
    prefs_.set(key_, paths_);
    refresh();
}

void PathListSettings::refresh() {
    explanation_->setText(explanationText());
    // Without the blocker, clear and setSelected would fire itemSelectionChanged, and the lambda
    // would overwrite selection_ (clear alone would reset it to none).
    const QSignalBlocker quiet(list_);
    list_->clear();
    const QColor ink = palette::ink2.resolve();
    const std::string home = userfolders::home();
    // Rows come from shown(), which can differ from the stored paths, for example Projects'
    // defaults.
    for (const QString& path : shown()) {
        auto* item = new QListWidgetItem(
            symbolIcon(symbolFor(path), ink),
            QString::fromStdString(ferrow::paths::abbreviatedPath(path.toStdString(), home)),
            list_);
        item->setData(pathRole, path);
        item->setSelected(selection_ && *selection_ == path);
    }
    // Runs after the rows are rebuilt, so subclasses judge removal on the new state.
    remove_->setEnabled(canRemove());
    refreshExtras();
}

ProjectFolderSettings::ProjectFolderSettings(Prefs& prefs, SettingsHooks::Chooser choose,
                                             QWidget* parent)
    : PathListSettings(prefs, setting::projectRoots, SettingsHooks::Choose::folders,
                       std::move(choose), parent),
      useDefaults_(new SecondaryButton(tr("Use Default Folders"), this)) {
    useDefaults_->setObjectName(QStringLiteral("useDefaults"));
    buttonRow()->addWidget(useDefaults_, 0, Qt::AlignVCenter);
    // Storing an empty list makes shown() fall back to the default roots and hides this button.
    connect(useDefaults_, &SecondaryButton::clicked, this, [this] { save({}); });
    // Until the worker answers, the home folder is the only default shown.
    volumes_.defaultRoots = {userfolders::home()};
    connect(&volumesWatcher_, &QFutureWatcherBase::finished, this,
            &ProjectFolderSettings::volumesArrived);
    // The volumes are read off the main thread. The watcher belongs to this tab, so a tab deleted
    // first gets no callback.
    volumesWatcher_.setFuture(detached(Priority::utility, [] {
        return Volumes{ferrow::ProjectDependencies::defaultRoots(), userfolders::mountedVolumes()};
    }));
    refresh();
}

// Replaces both the default roots and the mounted list, then rebuilds, so the defaults and the
// drive symbols update together.
void ProjectFolderSettings::volumesArrived() {
    volumes_ = volumesWatcher_.result();
    refresh();
}

// The chosen folders, or the default roots while none are chosen.
QStringList ProjectFolderSettings::shown() const {
    if (!paths().isEmpty()) {
        return paths();
    }
    QStringList roots;
    for (const std::string& root : volumes_.defaultRoots) {
        roots << QString::fromStdString(root);
    }
    return roots;
}

// Home is checked first, so a home path that also lies on a mounted volume keeps the folder
// symbol. Example: with "/media/disk" mounted, "/media/disk/code" gets "externaldrive".
QString ProjectFolderSettings::symbolFor(const QString& path) const {
    // Another disk: a path on one of the mounted volumes that is not in the home folder.
    const std::string text = path.toStdString();
    if (ferrow::paths::isSameOrInside(text, userfolders::home())) {
        return QStringLiteral("folder");
    }
    const auto& volumes = volumes_.mounted;
    const bool onVolume = std::any_of(volumes.begin(), volumes.end(), [&](const std::string& v) {
        return ferrow::paths::isSameOrInside(text, v);
    });
    return onVolume ? QStringLiteral("externaldrive") : QStringLiteral("folder");
}

QString ProjectFolderSettings::explanationText() const {
    return paths().isEmpty()
               ? tr("Cleanup looks for old projects in your home folder and on other local disks. "
                    "Add folders to search only those.")
               : tr("Cleanup looks for old projects only in these folders.");
}

// Defaults can be selected while no folders are chosen, but Remove stays disabled because there is
// nothing stored to remove.
bool ProjectFolderSettings::canRemove() const {
    return selection().has_value() && !paths().isEmpty();
}

void ProjectFolderSettings::refreshExtras() {
    useDefaults_->setVisible(!paths().isEmpty());
}

// Calls refresh here, where the explanation override is reachable.
ExclusionSettings::ExclusionSettings(Prefs& prefs, SettingsHooks::Chooser choose, QWidget* parent)
    : PathListSettings(prefs, setting::exclusions, SettingsHooks::Choose::filesAndFolders,
                       std::move(choose), parent) {
    refresh();
}

QString ExclusionSettings::explanationText() const {
    return tr("Brimvale never proposes anything inside these folders.");
}

} // namespace brimvale
