#pragma once

#include "host/apps/InstalledApp.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class QBoxLayout;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace brimvale {

class AppIcon;
class ApplicationsInventory;
class ApplicationsRemovals;
class BusySpinner;
class CheckAllPair;
class EmptyResult;
class LeftoverRows;
class ListedItems;
class PrimaryButton;
class SecondaryButton;
class SizeText;
class TextView;

// The right-hand column of the uninstaller: the focused application with its figures and the
// files it created, each checkable, and Reset App and Uninstall (or "Protected by the system" for
// the system's own applications). Its parts are made once and filled in from the model: a change
// of checks sets the boxes and the counts, a change of work the buttons, a change of files the
// rows of those files, and only a new list of files makes every row again.
class AppInspector : public QWidget {
    Q_OBJECT
public:
    AppInspector(const ApplicationsInventory& inventory, ApplicationsRemovals& removals,
                 QWidget* parent = nullptr);
    ~AppInspector() override;

    // The buttons of the focused application; null when none is shown or it is protected.
    SecondaryButton* resetButton() const { return removable_ ? reset_ : nullptr; }
    PrimaryButton* uninstallButton() const { return removable_ ? uninstall_ : nullptr; }
    // Check All and Uncheck All; null while the application has no files listed.
    CheckAllPair* checkAllButtons() const;
    // Turns while the application is uninstalled; null otherwise.
    BusySpinner* workingSpinner() const;
    LeftoverRows* fileRows() const { return rows_; }

signals:
    // The user pressed Uninstall; the pane asks for confirmation.
    void uninstallRequested();

private:
    void makeIdentity(QBoxLayout* column);
    void makeFiles(QBoxLayout* column);
    void makeActions(QBoxLayout* column);
    // The application, its figures and what may be done with it.
    void showApp();
    // The files (or that they are being looked for) and their total.
    void showFiles();
    // Puts the rows' boxes between Check All and Reset App in the order of Tab.
    void keepTabOrder();
    // The checks, the counts of Check All and Uncheck All, and Reset App.
    void showSelection();
    // Reset App, Uninstall and the spinner beside it while work runs.
    void showWork();

    const ApplicationsInventory& inventory_;
    ApplicationsRemovals& removals_;
    EmptyResult* empty_;
    QWidget* details_;
    QVBoxLayout* column_ = nullptr;

    QHBoxLayout* identityRow_ = nullptr;
    AppIcon* icon_ = nullptr;
    TextView* name_ = nullptr;
    TextView* identity_ = nullptr;
    SizeText* appSize_ = nullptr;
    SizeText* dataSize_ = nullptr;
    TextView* lastOpened_ = nullptr;

    CheckAllPair* checkAll_ = nullptr;
    BusySpinner* loading_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    LeftoverRows* rows_ = nullptr;
    // What Check All and Uncheck All work on: the files the rows show.
    std::unique_ptr<ListedItems> listed_;
    TextView* noFiles_ = nullptr;
    int filler_ = 0; // the stretch below the files, by its index in the column

    SecondaryButton* reset_ = nullptr;
    BusySpinner* working_ = nullptr;
    PrimaryButton* uninstall_ = nullptr;
    TextView* administratorNote_ = nullptr;
    QWidget* lock_ = nullptr;
    TextView* protectedText_ = nullptr;

    bool removable_ = false;
    // Why Uninstall is not offered for the application shown: it needs the administrator prompt
    // and there is none.
    std::optional<std::string> unreachable_;
};

} // namespace brimvale
