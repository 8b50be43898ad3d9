/*
 * Puts the sidebar and the detail column into a splitter, floats the toast over both, and opens
 * the history or onboarding sheet as a dialog on the window to match the model's flags. syncSheets
 * runs on either flag change, once after each show, and again after either sheet finishes. It
 * never opens one sheet while the other is open, so a flag raised meanwhile waits for the open
 * sheet to finish.
 */
#include "shell/window/RootView.h"

#include "models/AppModel.h"
#include "models/kit/CallLater.h"
#include "shell/platform/WindowPresence.h"
#include "shell/sheets/HistorySheet.h"
#include "shell/sheets/OnboardingSheet.h"
#include "shell/sidebar/Sidebar.h"
#include "shell/toast/ToastView.h"
#include "shell/window/DetailColumn.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QSplitter>

namespace brimvale {

RootView::RootView(AppModel& model, QWidget* parent)
    : QWidget(parent), model_(model), split_(new QSplitter(Qt::Horizontal)),
      sidebar_(new Sidebar(model)), detail_(new DetailColumn(model)),
      toast_(new ToastView(model, this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    sidebar_->setMinimumWidth(210);
    sidebar_->setMaximumWidth(280);
    split_->addWidget(sidebar_);
    split_->addWidget(detail_);
    // The sidebar stays between 210 and 280 wide. On resize, the detail column (stretch 1) takes
    // the rest and neither side can collapse.
    split_->setChildrenCollapsible(false);
    split_->setHandleWidth(1);
    split_->setStretchFactor(0, 0);
    split_->setStretchFactor(1, 1);
    split_->setSizes({230, 100000});
    layout->addWidget(split_);
    // split_ becomes this widget's child after the toast, which would put it above; raise keeps
    // the toast on top.
    toast_->raise();

    connect(&model_, &AppModel::showHistoryChanged, this, &RootView::syncSheets);
    connect(&model_, &AppModel::showOnboardingChanged, this, &RootView::syncSheets);
    // Coming back to the application (after granting access in the settings, say) reads the
    // system figures again.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive) {
                    model_.refreshSystemState();
                }
            });
}

void RootView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The toast is placed again over the whole area on every resize.
    toast_->placeIn(rect());
}

void RootView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    WindowPresence::instance().setPresence(WindowPresence::Presence::windowed);
    toast_->placeIn(rect());
    // Sheets open over a window on screen, once it is there.
    callLater(this, [this] { syncSheets(); });
}

void RootView::syncSheets() {
    if (!isVisible()) {
        // While hidden, the flags stay set and are acted on at the next show.
        return; // the flags wait for the window
    }
    // The history sheet.
    if (model_.showHistory() && history_ == nullptr && onboarding_ == nullptr) {
        history_ = new HistorySheet(model_, window());
        // With WA_DeleteOnClose the dialog is deleted after closing, and the QPointer turns null
        // so a later sync can open a new one.
        history_->setAttribute(Qt::WA_DeleteOnClose);
        connect(history_, &QDialog::finished, this, [this] {
            model_.setShowHistory(false);
            // Deferred so the next sync runs after finished has returned, not inside the dialog's
            // closing.
            callLater(this, [this] { syncSheets(); });
        });
        history_->open();
    } else if (!model_.showHistory() && history_ != nullptr) {
        // Clearing the flag closes the sheet. finished then sets the flag false again, which it
        // already is.
        history_->close();
    }
    // The onboarding sheet.
    if (model_.showOnboarding() && onboarding_ == nullptr && history_ == nullptr) {
        onboarding_ = new OnboardingSheet(model_, window());
        onboarding_->setAttribute(Qt::WA_DeleteOnClose);
        connect(onboarding_, &QDialog::finished, this, [this] {
            model_.setShowOnboarding(false);
            // A history asked for meanwhile comes next.
            callLater(this, [this] { syncSheets(); });
        });
        onboarding_->open();
    } else if (!model_.showOnboarding() && onboarding_ != nullptr) {
        onboarding_->close();
    }
}

} // namespace brimvale
