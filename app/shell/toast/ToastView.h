#pragma once

#include "models/Toast.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace brimvale {

class AppModel;
class SecondaryButton;
class SkippedSheet;
class TextView;

// The plain "xmark" button that closes the toast.
class ToastCloseButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToastCloseButton(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The application state's toast as a capsule floating over the foot of the main window: an icon,
// the message (its "N skipped" a button that opens the list of the items that stayed, with
// their reasons), Put Back while the toast offers the record its removal wrote (the button goes
// when the offer does), and a close button. Shown, the toast goes away by itself 8 seconds later
// unless another has replaced it or it stays; the time starts when this view shows it, so a toast
// set while no window was open gets its full time. Only that dismissal is animated (the capsule
// slides down and fades out); a toast set, replaced or closed otherwise appears or goes at once.
class ToastView : public QWidget {
    Q_OBJECT
public:
    explicit ToastView(AppModel& model, QWidget* parent = nullptr);

    static constexpr int dismissAfterMs = 8000;
    static constexpr int leaveDurationMs = 300;
    // The gap between the capsule and the foot of the window.
    static constexpr int bottomDistance = 70;

    // The toast drawn now, if any.
    const std::optional<Toast>& shown() const { return shown_; }
    TextView* messageView() const { return message_; }
    // Null when the toast offers no Put Back.
    SecondaryButton* putBackButton() const { return putBack_; }
    // Null when the toast skipped nothing.
    SecondaryButton* skippedButton() const { return skippedButton_; }
    // The list of skipped items while it is open.
    SkippedSheet* skippedSheet() const;
    ToastCloseButton* closeButton() const { return close_; }
    // The capsule inside the widget (the rest is room for the shadow).
    QRectF capsuleRect() const;

    // True while the capsule slides out after its time ran out.
    bool isLeaving() const { return leaving_ != nullptr; }

    // Places the view over `area` (its parent's rectangle): centred, its capsule the given
    // distance above the bottom edge and within the area's sides, its message wrapping onto
    // further lines where one line would not fit.
    void placeIn(const QRect& area);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Lets the message take as much of a line as keeps the capsule `width` wide at most.
    void fitMessage(int width);
    void sync();
    void startDismissal();
    void pressPutBack();
    void openSkipped();
    void leave();
    void stopLeaving();

    AppModel& model_;
    std::optional<Toast> shown_;
    // The toast whose 8 seconds are running.
    std::optional<QUuid> timed_;
    // Set while the model drops the toast because its time ran out.
    bool timedOut_ = false;
    QVariantAnimation* leaving_ = nullptr;
    QWidget* icon_;
    TextView* message_;
    SecondaryButton* putBack_ = nullptr;
    SecondaryButton* skippedButton_ = nullptr;
    QPointer<QDialog> skippedSheet_;
    ToastCloseButton* close_;
};

} // namespace brimvale
