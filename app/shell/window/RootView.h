#pragma once

#include "shell/sheets/HistorySheet.h"
#include "shell/sheets/OnboardingSheet.h"

#include <QPointer>
#include <QWidget>

class QSplitter;

namespace brimvale {

class AppModel;
class DetailColumn;
class Sidebar;
class ToastView;

// The content of the main window: the sidebar and the detail column side by side, the toast over
// both, and the history and onboarding sheets, each shown while its flag in the application state
// is set; dismissing a sheet clears its flag. Becoming the active application refreshes the
// system figures while this content exists.
class RootView : public QWidget {
    Q_OBJECT
public:
    explicit RootView(AppModel& model, QWidget* parent = nullptr);

    Sidebar* sidebar() const { return sidebar_; }
    DetailColumn* detail() const { return detail_; }
    ToastView* toast() const { return toast_; }
    // The sheets on show, or null.
    HistorySheet* historySheet() const { return history_; }
    OnboardingSheet* onboardingSheet() const { return onboarding_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void syncSheets();

    AppModel& model_;
    QSplitter* split_;
    Sidebar* sidebar_;
    DetailColumn* detail_;
    ToastView* toast_;
    QPointer<HistorySheet> history_;
    QPointer<OnboardingSheet> onboarding_;
};

} // namespace brimvale
