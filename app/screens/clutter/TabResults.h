#pragma once

#include "models/modules/ClutterModel.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QStackedLayout;

namespace brimvale {

class AppModel;
class ClutterActionBar;
class ClutterRemovals;
class EmptyResult;
class TextView;
class UnreadableBanner;

// The results layout of a My Clutter tab: the toolbar row (an optional leading widget, the
// summary text, a flexible space and "Scan Again"), the folders the scan could not read when
// there are any (a banner naming them, each with its reason in the tool tip and the accessible
// name), the body (the found files or the tab's empty result) and the tab's action bar.
class TabResults : public QWidget {
    Q_OBJECT
public:
    // "Scan Again" runs `scanAgain`; `leading` stands before the summary and may be null; the
    // body shows `empty` or `content`. The widgets become this one's children.
    TabResults(AppModel& app, ClutterModel::Tab tab, ClutterRemovals& removals,
               std::function<void()> scanAgain, QWidget* leading, EmptyResult* empty,
               QWidget* content, QWidget* parent = nullptr);

    TextView* summary() const { return summary_; }
    QAbstractButton* scanAgainButton() const { return scanAgain_; }
    EmptyResult* emptyView() const { return empty_; }
    // Shown only when the scan entered folders it could not read.
    UnreadableBanner* unreadableBanner() const { return banner_; }
    bool showsEmpty() const;
    ClutterActionBar* actionBar() const { return actionBar_; }

protected:
    AppModel& app() const { return app_; }
    QWidget* content() const { return content_; }
    // Shows the empty result, or the content.
    void setShowsEmpty(bool empty);

private:
    void refreshUnreadable();

    AppModel& app_;
    const ClutterTabPart& part_;
    TextView* summary_;
    QAbstractButton* scanAgain_;
    QStackedLayout* body_;
    EmptyResult* empty_;
    QWidget* content_;
    UnreadableBanner* banner_;
    ClutterActionBar* actionBar_;
};

} // namespace brimvale
