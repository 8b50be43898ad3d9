#include "common/Confirmation.h"

#include "design/chrome/ModuleIcon.h"
#include "design/style/Fonts.h"
#include "design/style/ModuleTheme.h"
#include "design/style/Palette.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

namespace brimvale {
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
        title->setFont(Fonts::system(15, QFont::DemiBold));
    }
    if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        informative->setTextFormat(Qt::PlainText);
        informative->setFont(Fonts::system(13));
        wrapAtReadableWidth(informative);
    }

    QPushButton* destructive =
        box->addButton(confirmation.destructiveButton, QMessageBox::DestructiveRole);
    // Never the default, not even while it has the focus: Return then reaches Cancel.
    destructive->setAutoDefault(false);
    QPalette colours = destructive->palette();
    // The discard colour's deeper shade, on which the white label reads in both appearances.
    colours.setColor(QPalette::Button, palette::discard.resolve(false));
    colours.setColor(QPalette::ButtonText, Qt::white);
    destructive->setPalette(colours);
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
