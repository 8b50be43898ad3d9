#pragma once

#include <QWidget>

class QStackedLayout;

namespace brimvale {

class ApplicationsInventory;
class ApplicationsUpdates;
class ModuleIntro;
class ScanningView;

// The "Updates" tab: the start page until the first check, its progress while it runs, then the
// newer versions found (each with "Update" when it has a link), "No updates found", or "Not
// checked" when no source answered, each with the applications the check did not ask about and
// why (no network connection, flatpak not installed, a failing listing, no update source). It
// binds to the update check, which runs over the inventory's applications.
class UpdatesPane : public QWidget {
    Q_OBJECT
public:
    UpdatesPane(ApplicationsUpdates& updates, const ApplicationsInventory& inventory,
                QWidget* parent = nullptr);

    ModuleIntro* intro() const { return intro_; }
    ScanningView* scanning() const { return scanning_; }
    // The page shown now.
    QWidget* currentPage() const;

private:
    void follow();
    QWidget* resultPage();

    ApplicationsUpdates& updates_;
    const ApplicationsInventory& inventory_;
    QStackedLayout* pages_;
    ModuleIntro* intro_;
    ScanningView* scanning_;
    QWidget* result_ = nullptr;
};

} // namespace brimvale
