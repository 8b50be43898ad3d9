#include "common/Confirmation.h"

#include "design/chrome/ModuleIcon.h"
#include "design/focus/ReturnKey.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/ModuleTheme.h"
#include "design/surfaces/PrimaryButton.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace brimvale {

namespace type = metrics::type;

namespace {

constexpr int iconSide = 52;

// The module's icon over `parent`, with the question's own symbol when it has one.
QPixmap moduleIconPixmap(const QWidget* parent, const QString& symbol) {
    ModuleTheme theme = parent != nullptr ? ThemeScope::of(parent) : ThemeScope::fallback();
    if (!symbol.isEmpty()) {
        theme.symbol = symbol;
    }
    const qreal ratio = parent != nullptr ? parent->devicePixelRatioF() : 1.0;
    QPixmap pixmap(QSize(iconSide, iconSide) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintModuleIcon(painter, QRectF(2, 2, iconSide - 4, iconSide - 4), theme);
    return pixmap;
}

// The message wraps at the readable width, or at the width of its longest line when shorter.
void wrapAtReadableWidth(QLabel* label) {
    const QFontMetrics metrics(label->font());
    int widest = 0;
    for (const QString& line : label->text().split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(line) + 1);
    }
    label->setWordWrap(true);
    label->setMinimumWidth(std::min(widest, confirmationTextWidth));
    label->setMaximumWidth(confirmationTextWidth);
}

// Return or Enter on the destructive button presses the box's Cancel instead.
class ReturnCancels : public QObject {
public:
    explicit ReturnCancels(QMessageBox* box) : QObject(box), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            returnKey::matches(*static_cast<QKeyEvent*>(event))) {
            if (QAbstractButton* cancel = box_->button(QMessageBox::Cancel)) {
                cancel->click();
            }
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMessageBox* box_;
};

} // namespace

QMessageBox* openConfirmation(QWidget* parent, const Confirmation& confirmation,
                              std::function<void()> confirmed, std::function<void()> declined) {
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // The message tells the consequence; the module's icon says whose question it is, where a
    // warning sign beside a plain Cancel would only alarm.
    box->setIconPixmap(moduleIconPixmap(parent, confirmation.symbol));
    box->setText(confirmation.title);
    box->setInformativeText(confirmation.message);
    // File names are no markup: both texts are shown as they are (the box itself sets the format
    // of its main text only).
    box->setTextFormat(Qt::PlainText);
    if (auto* title = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        title->setFont(Fonts::system(type::paneTitle, QFont::DemiBold));
    }
    if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        informative->setTextFormat(Qt::PlainText);
        informative->setFont(Fonts::system(type::body));
        wrapAtReadableWidth(informative);
    }

    // The design system's destructive button: the red capsule with its white label. Never the
    // default, and Return on it (which presses other focused buttons) answers Cancel.
    auto* destructive = new PrimaryButton(confirmation.destructiveButton, true);
    destructive->setAutoDefault(false);
    box->addButton(destructive, QMessageBox::DestructiveRole);
    destructive->installEventFilter(new ReturnCancels(box));
    // The button row holds the capsule's glow too: the row clips what its buttons paint.
    if (auto* row = box->findChild<QDialogButtonBox*>()) {
        row->setMinimumHeight(destructive->sizeHint().height());
    }
    box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Cancel);

    QObject::connect(
        box, &QMessageBox::finished, box,
        [box, destructive, confirmed = std::move(confirmed), declined = std::move(declined)] {
            if (box->clickedButton() == destructive) {
                if (confirmed) {
                    confirmed();
                }
            } else if (declined) {
                declined();
            }
        });
    box->open();
    return box;
}

ConfirmHook messageBoxConfirmation() {
    return [](QWidget* parent, const Confirmation& confirmation, std::function<void()> confirmed) {
        openConfirmation(parent, confirmation, std::move(confirmed));
    };
}

} // namespace brimvale
