#pragma once

#include "models/Prefs.h"
#include "screens/settings/SettingsHooks.h"

#include <QFutureWatcher>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QHBoxLayout;
class QListWidget;
class QToolButton;

namespace brimvale {

class SecondaryButton;
class TextView;

// The shape shared by the Projects and Exclusions tabs: an explanation, the list of paths (home
// shown as "~") with single selection, and "+" / "−" below it. Both lists hold full paths,
// stored under their key at every change; an addition drops duplicates and sorts by the plain
// comparison of texts, a removal keeps the order.
class PathListSettings : public QWidget {
    Q_OBJECT
public:
    const QStringList& paths() const { return paths_; }
    std::optional<QString> selection() const { return selection_; }
    void select(const std::optional<QString>& path);

    TextView* explanation() const { return explanation_; }
    QListWidget* list() const { return list_; }
    QToolButton* addButton() const { return add_; }
    QToolButton* removeButton() const { return remove_; }

    // Runs the chooser and adds what it gave.
    void add();
    // Removes the selected path and clears the selection.
    void remove();

    // `paths` with `chosen` added, without duplicates, in plain text order.
    static QStringList merged(const QStringList& paths, const QStringList& chosen);

protected:
    PathListSettings(Prefs& prefs, setting::ListKey key, SettingsHooks::Choose what,
                     SettingsHooks::Chooser choose, QWidget* parent);

    // Stores `paths` and shows them.
    void save(const QStringList& paths);
    QHBoxLayout* buttonRow() const { return buttons_; }
    // Rebuilds the explanation, the rows and the buttons from the state.
    void refresh();

    // What the list shows and the row symbol of a path.
    virtual QStringList shown() const { return paths_; }
    virtual QString symbolFor(const QString&) const { return QStringLiteral("folder"); }
    virtual QString explanationText() const = 0;
    virtual bool canRemove() const { return selection_.has_value(); }
    virtual void refreshExtras() {}

    Prefs& prefs_;

private:
    // Names Remove after the selected entry.
    void nameRemoval();
    setting::ListKey key_;
    SettingsHooks::Choose what_;
    SettingsHooks::Chooser choose_;
    QStringList paths_;
    std::optional<QString> selection_;
    TextView* explanation_;
    QListWidget* list_;
    QHBoxLayout* buttons_;
    QToolButton* add_;
    QToolButton* remove_;
};

// The Projects tab: the folders Cleanup searches for old projects; while none are chosen it shows
// the default folders, which can be selected but not removed.
class ProjectFolderSettings : public PathListSettings {
    Q_OBJECT
public:
    ProjectFolderSettings(Prefs& prefs, SettingsHooks::Chooser choose, QWidget* parent = nullptr);

    // Present only while folders are chosen.
    SecondaryButton* useDefaultsButton() const { return useDefaults_; }

protected:
    QStringList shown() const override;
    QString symbolFor(const QString& path) const override;
    QString explanationText() const override;
    bool canRemove() const override;
    void refreshExtras() override;

private:
    // What the mounted volumes say: the default roots (the home folder and the local disks) and
    // every volume's folder. Asked on a worker, as a volume may be slow to answer (a network
    // mount); until it answers the home folder stands alone.
    struct Volumes {
        std::vector<std::string> defaultRoots;
        std::vector<std::string> mounted;
    };

    void volumesArrived();

    SecondaryButton* useDefaults_;
    Volumes volumes_;
    // Owned by the tab: a tab closed first hears nothing.
    QFutureWatcher<Volumes> volumesWatcher_;
};

// The Exclusions tab: files and folders no scan proposes anything in.
class ExclusionSettings : public PathListSettings {
    Q_OBJECT
public:
    ExclusionSettings(Prefs& prefs, SettingsHooks::Chooser choose, QWidget* parent = nullptr);

protected:
    QString explanationText() const override;
};

} // namespace brimvale
