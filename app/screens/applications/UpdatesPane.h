#pragma once

#include <QWidget>

class QStackedLayout;

namespace brimvale {

class AppModel;
class ModuleIntro;
class ScanningView;

// The "Updates" tab: the start page until the first check, its progress while it runs, then the
// newer versions found (each with "Update" when it has a link), "No updates found", or "Not
// checked" when no source answered, each with the applications the check did not ask about and
// why (no network connection, flatpak not installed, a failing listing, no update source).
class UpdatesPane : public QWidget {
    Q_OBJECT
public:
    explicit UpdatesPane(AppModel& state, QWidget* parent = nullptr);

    ModuleIntro* intro() const { return intro_; }
    ScanningView* scanning() const { return scanning_; }
    // The page shown now.
    QWidget* currentPage() const;

private:
    void follow();
    QWidget* resultPage();

    AppModel& state_;
    QStackedLayout* pages_;
    ModuleIntro* intro_;
    ScanningView* scanning_;
    QWidget* result_ = nullptr;
};

} // namespace brimvale
