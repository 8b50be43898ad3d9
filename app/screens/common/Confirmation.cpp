#include "common/Confirmation.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace brimvale {

ConfirmHook messageBoxConfirmation() {
    return [](QWidget* parent, const Confirmation& confirmation, std::function<void()> confirmed) {
        auto* box = new QMessageBox(parent);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::WindowModal);
        box->setIcon(QMessageBox::Warning);
        box->setText(confirmation.title);
        box->setInformativeText(confirmation.message);
        QPushButton* destructive =
            box->addButton(confirmation.destructiveButton, QMessageBox::DestructiveRole);
        box->addButton(QMessageBox::Cancel);
        box->setDefaultButton(QMessageBox::Cancel);
        QObject::connect(box, &QMessageBox::buttonClicked, box,
                         [destructive, confirmed = std::move(confirmed)](QAbstractButton* button) {
                             if (button == destructive) {
                                 confirmed();
                             }
                         });
        box->open();
    };
}

} // namespace brimvale
