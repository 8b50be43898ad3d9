#pragma once

#include "host/apps/InstalledApp.h"

#include <QWidget>

class QStackedLayout;
class QVBoxLayout;

namespace brimvale {

class AppModel;
class BusySpinner;
class CheckAllPair;
class PrimaryButton;
class SecondaryButton;
class TextView;

// The right-hand column of the uninstaller: the focused application with its figures and the
// files it created, each checkable, and Reset App and Uninstall (or "Protected by the system" for
// the system's own applications). Rebuilt whenever the focus, the files or the checks change.
class AppInspector : public QWidget {
    Q_OBJECT
public:
    explicit AppInspector(AppModel& state, QWidget* parent = nullptr);

    // The buttons of the focused application; null when none is shown or it is protected.
    SecondaryButton* resetButton() const { return reset_; }
    PrimaryButton* uninstallButton() const { return uninstall_; }
    CheckAllPair* checkAllButtons() const { return checkAll_; }
    BusySpinner* workingSpinner() const { return working_; }

signals:
    // The user pressed Uninstall; the pane asks for confirmation.
    void uninstallRequested();

private:
    void rebuild();
    // Takes Uninstall away, with the reason shown under it, from an application whose removal
    // needs the administrator prompt while that prompt is missing.
    void showAdministratorReach(const ferrow::InstalledApp& app, QVBoxLayout* column);

    AppModel& state_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
    SecondaryButton* reset_ = nullptr;
    PrimaryButton* uninstall_ = nullptr;
    CheckAllPair* checkAll_ = nullptr;
    BusySpinner* working_ = nullptr;
};

} // namespace brimvale
