#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <vector>

namespace brimvale::testsupport {

// The message boxes shown now, whichever widget opened them.
inline std::vector<QMessageBox*> shownMessageBoxes() {
    std::vector<QMessageBox*> shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box != nullptr && box->isVisible()) {
            shown.push_back(box);
        }
    }
    return shown;
}

// The one message box shown now; null when none or several are.
inline QMessageBox* shownMessageBox() {
    const std::vector<QMessageBox*> shown = shownMessageBoxes();
    return shown.size() == 1 ? shown.front() : nullptr;
}

// The box's button with the destructive role; null when it has none.
inline QAbstractButton* destructiveButton(const QMessageBox& box) {
    for (QAbstractButton* button : box.buttons()) {
        if (box.buttonRole(button) == QMessageBox::DestructiveRole) {
            return button;
        }
    }
    return nullptr;
}

// Presses Return as a user does: on the widget of the box that has the keyboard focus (the box
// itself when none has).
inline void pressReturn(QMessageBox& box) {
    QWidget* focused = box.focusWidget();
    QTest::keyClick(focused != nullptr ? focused : &box, Qt::Key_Return);
}

} // namespace brimvale::testsupport
