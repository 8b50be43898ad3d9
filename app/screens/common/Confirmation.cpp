#include "common/Confirmation.h"

#include "design/style/Palette.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace brimvale {

QMessageBox* openConfirmation(QWidget* parent, const Confirmation& confirmation,
                              std::function<void()> confirmed, std::function<void()> declined) {
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // The message tells the consequence; a warning sign beside a plain Cancel would only alarm.
    box->setIcon(QMessageBox::Question);
    box->setText(confirmation.title);
    box->setInformativeText(confirmation.message);
    // File names are no markup: both texts are shown as they are (the box itself sets the format
    // of its main text only).
    box->setTextFormat(Qt::PlainText);
    if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        informative->setTextFormat(Qt::PlainText);
    }

    QPushButton* destructive =
        box->addButton(confirmation.destructiveButton, QMessageBox::DestructiveRole);
    // Never the default, not even while it has the focus: Return then reaches Cancel.
    destructive->setAutoDefault(false);
    QPalette colours = destructive->palette();
    colours.setColor(QPalette::Button, palette::discard.resolve());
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
