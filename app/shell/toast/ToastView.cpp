/*
 * Draws the model's current toast as a floating capsule and keeps it in step with AppModel. sync
 * runs on every toastChanged. It rebuilds the icon, the message and the skipped button only when
 * the toast's id changes, adds or removes Put Back as the offer comes and goes, and re-places the
 * view and starts its timer. startDismissal schedules one timeout per toast id. When that timeout
 * fires, timedOut_ marks the model's clearing as a timeout, so sync plays the slide-and-fade leave
 * instead of hiding at once.
 */
#include "shell/toast/ToastView.h"

#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/Motion.h"
#include "design/style/Palette.h"
#include "design/style/ShadowPainter.h"
#include "design/style/Shapes.h"
#include "design/surfaces/SecondaryButton.h"
#include "design/symbols/Symbols.h"
#include "design/text/TextView.h"
#include "models/AppModel.h"
#include "models/kit/Scheduler.h"
#include "shell/sheets/SkippedSheet.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace brimvale {
namespace {

constexpr qreal shadowRadius = 12;
const QPointF shadowOffset(0, 6);
constexpr int iconSide = 16;
// The least room between the capsule and the sides of the area it floats over.
constexpr int sideRoom = metrics::space::pageMargin;
// The narrowest the message wraps to, however narrow the area.
constexpr int narrowestMessage = 160;

// The shadow is painted inside the widget, so each side reserves the shadow's reach, rounded up to
// whole pixels; the layout margins and capsuleRect both account for it.
QMargins shadowRoom() {
    const int reach = static_cast<int>(std::ceil(ShadowPainter::reach(shadowRadius, shadowOffset)));
    return {reach, reach, reach, reach};
}

// The toast's icon: a warning in the destructive colour, else a check in the success colour.
class ToastIcon : public QWidget {
public:
    explicit ToastIcon(QWidget* parent) : QWidget(parent) {
        setFixedSize(iconSide, iconSide);
        // Clicks on the icon reach the capsule behind it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setError(bool error) {
        error_ = error;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Symbols::paint(painter, QRectF(rect()),
                       error_ ? QStringLiteral("exclamationmark.triangle.fill")
                              : QStringLiteral("checkmark.circle.fill"),
                       (error_ ? palette::discard : palette::keep).resolve());
    }

private:
    bool error_ = false;
};

} // namespace

ToastCloseButton::ToastCloseButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(tr("Close"));
}

QSize ToastCloseButton::sizeHint() const {
    return {16, 16};
}

void ToastCloseButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The glyph is inset 3 pixels on each side, so the 16-pixel hint draws a 10-pixel mark.
    const QRectF box = QRectF(rect()).adjusted(3, 3, -3, -3);
    QColor colour = palette::secondaryForeground();
    if (isDown()) {
        // While pressed, the mark drops to 60% of its usual alpha.
        colour.setAlphaF(colour.alphaF() * 0.6F);
    }
    Symbols::paint(painter, box, QStringLiteral("xmark"), colour, QFont::DemiBold);
}

ToastView::ToastView(AppModel& model, QWidget* parent)
    : QWidget(parent), model_(model), icon_(new ToastIcon(this)), message_(new TextView({}, this)),
      close_(new ToastCloseButton(this)) {
    message_->setTextFont(Fonts::system(metrics::type::subtitle, QFont::Medium));
    // A message wider than the window leaves wraps onto further lines (see fitMessage).
    message_->setWordWrap(true);
    auto* row = new QHBoxLayout(this);
    const QMargins room = shadowRoom();
    // Each margin is the shadow room plus the visual padding, so the padding seen around the
    // capsule is the metrics value alone.
    row->setContentsMargins(
        room.left() + metrics::space::paneMargin, room.top() + metrics::space::l,
        room.right() + metrics::space::paneMargin, room.bottom() + metrics::space::l);
    row->setSpacing(metrics::space::xl);
    // SetFixedSize makes the widget take its layout's size hint, so adjustSize in placeIn fits it
    // to the content.
    row->setSizeConstraint(QLayout::SetFixedSize);
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    // The message and its "N skipped" button read as one line.
    auto* words = new QHBoxLayout();
    words->setSpacing(metrics::space::xs);
    words->addWidget(message_, 0, Qt::AlignVCenter);
    row->addLayout(words);
    row->addWidget(close_, 0, Qt::AlignVCenter);
    // Closing only clears the model's toast; sync then hides the view at once, since timedOut_ is
    // false.
    connect(close_, &QAbstractButton::clicked, this, [this] { model_.setToast(std::nullopt); });
    connect(&model_, &AppModel::toastChanged, this, &ToastView::sync);
    sync();
}

QRectF ToastView::capsuleRect() const {
    return QRectF(rect()).marginsRemoved(QMarginsF(shadowRoom()));
}

void ToastView::fitMessage(int width) {
    // What the row holds beside the message: its padding, the other parts and the gaps.
    const auto* row = static_cast<const QHBoxLayout*>(layout());
    // Removing the shadow room leaves only the capsule's inner padding, which is what counts
    // against the area's width.
    const QMargins padding = row->contentsMargins() - shadowRoom();
    int beside = padding.left() + padding.right();
    int parts = 0;
    for (int index = 0; index < row->count(); ++index) {
        // Only direct widget items count; the nested words layout yields null and is skipped.
        const QWidget* part = row->itemAt(index)->widget();
        if (part == nullptr) {
            continue;
        }
        ++parts;
        if (part != message_) {
            beside += part->sizeHint().width();
        }
    }
    beside += row->spacing() * std::max(parts - 1, 0);
    // On narrow areas the 160-pixel floor wins, so there the capsule can be wider than the area
    // less its side room.
    message_->setMaximumTextWidth(std::max(narrowestMessage, width - 2 * sideRoom - beside));
}

void ToastView::placeIn(const QRect& area) {
    fitMessage(area.width());
    adjustSize();
    const QMargins room = shadowRoom();
    // Centred; integer division rounds the left offset down when the spare width is odd.
    const int x = area.left() + (area.width() - width()) / 2;
    // area.bottom() + 1 is the first row below the area. For example, with a bottom of 799, a
    // height of 80 and a room of 20: y = 800 - 70 - 60 = 670, so the capsule spans 690 to 730,
    // which is 70 above the foot.
    const int y = area.bottom() + 1 - bottomDistance - (height() - room.bottom());
    move(x, y);
    raise();
}

void ToastView::sync() {
    const auto& toast = model_.toast();
    // Same means the same toast id is still current; its text and skipped button are kept, though
    // its Put Back offer may change.
    const bool same = toast && shown_ && toast->id == shown_->id;
    shown_ = toast;
    if (!toast) {
        // Resetting timed_ lets a later toast start its own timer.
        timed_.reset();
        // Only a timeout clearing, with motion enabled and the view visible, animates; any other
        // clearing hides at once.
        if (timedOut_ && Motion::enabled() && isVisible()) {
            leave();
        } else {
            stopLeaving();
            hide();
        }
        return;
    }
    // A toast arriving mid-leave cancels the animation and restores full opacity.
    stopLeaving();
    if (!same) {
        static_cast<ToastIcon*>(icon_)->setError(toast->isError);
        delete skippedButton_;
        skippedButton_ = nullptr;
        QString message = toast->message;
        // For example, the message "Done. 2 skipped" with the label "2 skipped" becomes "Done."
        // beside a "2 skipped" button.
        if (!toast->skipped.empty() && !toast->skippedLabel.isEmpty() &&
            message.endsWith(toast->skippedLabel)) {
            // The count is said by the button that opens the list.
            message.chop(toast->skippedLabel.size());
            message = message.trimmed();
            skippedButton_ = new SecondaryButton(toast->skippedLabel, this);
            skippedButton_->setAccessibleName(
                tr("%1: show which items stayed and why").arg(toast->skippedLabel));
            skippedButton_->setToolTip(tr("Show which items stayed and why"));
            // Item 1 of the row is the words layout built in the constructor, so the button
            // follows the message.
            auto* words = static_cast<QHBoxLayout*>(layout()->itemAt(1)->layout());
            words->addWidget(skippedButton_, 0, Qt::AlignVCenter);
            connect(skippedButton_, &QAbstractButton::clicked, this, &ToastView::openSkipped);
        }
        message_->setText(message);
    }
    // The same toast may lose its offer, once nothing of its removal lies in the Trash.
    if (!same || (putBack_ != nullptr) != toast->offersPutBack()) {
        delete putBack_;
        putBack_ = nullptr;
        if (toast->offersPutBack()) {
            putBack_ = new SecondaryButton(tr("Put Back"), this);
            // Index 2 falls after the words layout and before the close button.
            static_cast<QHBoxLayout*>(layout())->insertWidget(2, putBack_, 0, Qt::AlignVCenter);
            connect(putBack_, &QAbstractButton::clicked, this, &ToastView::pressPutBack);
        }
    }
    if (parentWidget() != nullptr) {
        // Re-placed on each sync, since new content can change the size.
        placeIn(parentWidget()->rect());
    }
    show();
    // If show() already ran showEvent, the timer started there, and the timed_ check stops a
    // second one.
    startDismissal();
}

void ToastView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A toast set while the view was hidden gets its time only once it appears.
    startDismissal();
}

void ToastView::startDismissal() {
    // The time runs only while the toast is on screen in a window.
    if (!shown_ || shown_->stays || !isVisible() || (timed_ && *timed_ == shown_->id)) {
        return;
    }
    timed_ = shown_->id;
    const QUuid id = shown_->id;
    // QPointer covers the model being gone when the timer fires; the id check keeps an old timer
    // from clearing a toast that replaced this one.
    QPointer<AppModel> model(&model_);
    model_.scheduler().after(dismissAfterMs, this, [this, model, id] {
        if (model && model->toast() && model->toast()->id == id) {
            // timedOut_ is set only around setToast, so sync, reached through toastChanged during
            // that call, chooses the animated leave.
            timedOut_ = true;
            model->setToast(std::nullopt);
            timedOut_ = false;
        }
    });
}

void ToastView::leave() {
    stopLeaving();
    const QPoint start = pos();
    // The drop of bottomDistance plus the widget height carries the capsule below the window's
    // foot.
    const int drop = bottomDistance + height();
    auto* fade = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(fade);
    leaving_ = new QVariantAnimation(this);
    leaving_->setDuration(leaveDurationMs);
    leaving_->setStartValue(0.0);
    leaving_->setEndValue(1.0);
    leaving_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(leaving_, &QVariantAnimation::valueChanged, this,
            [this, start, drop, fade](const QVariant& value) {
                const double done = value.toDouble();
                // At value 0.5 with a drop of 150, the view sits 75 pixels lower and half
                // transparent.
                move(start.x(), start.y() + qRound(done * drop));
                fade->setOpacity(1.0 - done);
            });
    connect(leaving_, &QVariantAnimation::finished, this, [this] {
        stopLeaving();
        // shown_ is already empty here, so a later toast takes the normal path.
        hide();
    });
    leaving_->start();
}

void ToastView::stopLeaving() {
    if (leaving_ == nullptr) {
        return;
    }
    // The animation may be the caller (its finished signal): it goes once control returns.
    leaving_->stop();
    // Disconnecting keeps any further valueChanged or finished handler of this view from running.
    leaving_->disconnect(this);
    leaving_->deleteLater();
    leaving_ = nullptr;
    setGraphicsEffect(nullptr);
}

void ToastView::pressPutBack() {
    // Without a toast or a record to restore, nothing happens.
    if (!shown_ || !shown_->recordID) {
        return;
    }
    // Restores this toast's own record only; the result replaces the toast.
    putBack_->setEnabled(false);
    model_.putBack(*shown_->recordID);
}

SkippedSheet* ToastView::skippedSheet() const {
    return static_cast<SkippedSheet*>(skippedSheet_.data());
}

void ToastView::openSkipped() {
    if (!shown_ || shown_->skipped.empty()) {
        return;
    }
    if (skippedSheet_ != nullptr) {
        // One list at a time: an earlier sheet is closed, and WA_DeleteOnClose removes it.
        skippedSheet_->close();
    }
    // The list outlives the toast: it belongs to the window, and goes when closed.
    auto* sheet = new SkippedSheet(shown_->skipped, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    skippedSheet_ = sheet;
    sheet->open();
}

void ToastView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = capsuleRect();
    const QPainterPath shape = shapes::capsule(capsule);
    // A 15% black shadow is drawn before the fill, so the capsule covers its inner part.
    ShadowPainter::paint(painter, shape, QColor(0, 0, 0, qRound(0.15 * 255)), shadowRadius,
                         shadowOffset);
    painter.fillPath(shape, palette::regularMaterial());
    shapes::strokeInside(painter, capsule, {}, palette::line.resolve(), 1);
}

} // namespace brimvale
