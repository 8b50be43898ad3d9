#pragma once

#include "common/Confirmation.h"
#include "models/Phase.h"

#include <QStackedWidget>

namespace brimvale {

class AppModel;
class CleanupResults;
class EmptyTrashButton;
class ModuleIntro;
class ScanningView;
class SecondaryButton;

// The Cleanup module's screen: the introduction with its start button (idle, failed), the
// scanning view with Stop (scanning), and the results (done). Clean removes the checked items,
// asking first when some of them would be deleted for good, and hands the outcome to the
// application state's report.
class CleanupScreen : public QStackedWidget {
    Q_OBJECT
public:
    explicit CleanupScreen(AppModel& app, QWidget* parent = nullptr);

    // How the confirmation before a permanent deletion is asked; a message box unless replaced.
    void setConfirmHook(ConfirmHook hook) { confirm_ = std::move(hook); }

    // Shows the page of a phase; the screen calls it whenever the model's phase changes.
    void showPhase(const Phase& phase);

    // What the Clean button does: nothing while a cleanup is running or not yet reported, or
    // without checked items; asks first when a checked item lies in the Trash.
    void clean();
    // Whether a cleanup runs or has not been reported yet (the application state's removal flow
    // says).
    bool removalPending() const;

    ModuleIntro* intro() const { return intro_; }
    EmptyTrashButton* introEmptyTrash() const { return introEmptyTrash_; }
    ScanningView* scanningView() const { return scanning_; }
    SecondaryButton* stopButton() const { return stop_; }
    // The results page; null until a scan has finished.
    CleanupResults* results() const { return results_; }

private:
    void startCleaning();
    void remakeResults();

    AppModel& app_;
    ConfirmHook confirm_;
    QWidget* introPage_;
    ModuleIntro* intro_;
    EmptyTrashButton* introEmptyTrash_;
    QWidget* scanningPage_;
    ScanningView* scanning_ = nullptr;
    SecondaryButton* stop_;
    CleanupResults* results_ = nullptr;
    // Results stored since the results page was made: it is made again when shown.
    bool resultsStale_ = true;
};

} // namespace brimvale
