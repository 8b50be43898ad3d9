#pragma once

#include "models/Phase.h"
#include "models/modules/ClutterModel.h"

#include <QStackedWidget>

#include <functional>

namespace brimvale {

class AppModel;
class ScanningView;
class SecondaryButton;

// One My Clutter tab, following its phase in the model: the introduction (idle, failed), the
// scanning view with an optional Stop (scanning), the results (done). The results page is made
// afresh when a scan's results are shown, so its view state (sort order) starts anew.
class TabPane : public QStackedWidget {
    Q_OBJECT
public:
    struct Pages {
        QWidget* intro = nullptr;
        QString scanningTitle;
        bool offersStop = true;
        std::function<QWidget*()> makeResults;
    };

    TabPane(AppModel& app, ClutterModel::Tab tab, Pages pages, QWidget* parent = nullptr);

    ClutterModel::Tab tab() const { return tab_; }
    QWidget* introPage() const { return pages_.intro; }
    ScanningView* scanningView() const { return scanning_; }
    // Null on a tab without Stop.
    SecondaryButton* stopButton() const { return stop_; }
    // The results page; null until results were shown.
    QWidget* resultsPage() const { return results_; }

    // Shows the page of a phase; the pane calls it whenever the tab's phase changes.
    void showPhase(const Phase& phase);

private:
    ClutterTabPart& part_;
    ClutterModel::Tab tab_;
    Pages pages_;
    QWidget* scanningPage_;
    ScanningView* scanning_ = nullptr;
    SecondaryButton* stop_ = nullptr;
    QWidget* results_ = nullptr;
};

} // namespace brimvale
