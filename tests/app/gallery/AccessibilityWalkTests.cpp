// Every gallery page as the accessibility bus reads it: each object the keyboard can reach says
// what it is, each check control says whether it is checked (or partly), and the bus's press or
// toggle of a check control takes the path a click takes, so the model hears it and the control
// lights as the model says.
#include "gallery/Registry.h"
#include "gallery/Render.h"

#include "design/access/CheckAccessibility.h"
#include "design/style/Appearance.h"
#include "screens/performance/Toggle.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace brimvale {
namespace {

using gallery::Page;

QString describe(QAccessibleInterface* node) {
    const QObject* object = node->object();
    return (object != nullptr ? QString::fromLatin1(object->metaObject()->className())
                              : QStringLiteral("(item)")) +
           QStringLiteral("[role 0x") + QString::number(node->role(), 16) + QStringLiteral("]");
}

// Faults of the tree under `node`: a focusable object without a name, a check box role without a
// check state.
void walk(QAccessibleInterface* node, const QString& path, QStringList& faults, int depth = 0) {
    if (node == nullptr || !node->isValid() || depth > 80 || node->state().invisible) {
        return;
    }
    const QString here = path + QStringLiteral(" > ") + describe(node);
    const QAccessible::State state = node->state();
    if (state.focusable && node->text(QAccessible::Name).trimmed().isEmpty()) {
        faults << QStringLiteral("focusable without a name: ") + here;
    }
    if (node->role() == QAccessible::CheckBox && !state.checkable) {
        faults << QStringLiteral("check box without a check state: ") + here;
    }
    for (int i = 0; i < node->childCount(); ++i) {
        walk(node->child(i), here, faults, depth + 1);
    }
}

// What a check control or check box shows: on, off, or partly (none).
std::optional<bool> shownState(const QAbstractButton& button) {
    if (const auto* control = dynamic_cast<const CheckControl*>(&button)) {
        return control->shownState();
    }
    const auto& box = static_cast<const QCheckBox&>(button);
    if (box.checkState() == Qt::PartiallyChecked) {
        return std::nullopt;
    }
    return box.checkState() == Qt::Checked;
}

bool isCheckControl(const QAbstractButton& button) {
    return dynamic_cast<const CheckControl*>(&button) != nullptr ||
           qobject_cast<const QCheckBox*>(&button) != nullptr;
}

// The state the bus reads matches the one the control shows.
void checkStateOf(QAbstractButton& button, const QString& where, QStringList& faults) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&button);
    const QAccessible::State state = node->state();
    const std::optional<bool> shown = shownState(button);
    if (!state.checkable || state.checked != (shown == true) ||
        state.checkStateMixed != !shown.has_value()) {
        faults << QStringLiteral("check control reads another state than it shows: ") + where +
                      QStringLiteral(" ") + node->text(QAccessible::Name);
    }
}

// Presses `button` through the bus and checks it took the path of a click: the owner heard it
// once, and a page tab lights alone among its picker's segments.
void pressThroughTheBus(QAbstractButton& button, const QString& where, QStringList& faults) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&button);
    QAccessibleActionInterface* actions = node->actionInterface();
    const QString action = node->role() == QAccessible::PageTab
                               ? QAccessibleActionInterface::pressAction()
                               : QAccessibleActionInterface::toggleAction();
    if (actions == nullptr || !actions->actionNames().contains(action)) {
        faults << QStringLiteral("check control without its action: ") + where;
        return;
    }
    const QPointer<QAbstractButton> alive(&button);
    const QPointer<QWidget> picker(button.parentWidget());
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    std::optional<QSignalSpy> requests;
    if (auto* toggle = qobject_cast<Toggle*>(&button)) {
        requests.emplace(toggle, &Toggle::requested);
    }
    actions->doAction(action);
    if (requests && requests->count() != 1) {
        faults << QStringLiteral("switch's action never asked the model: ") + where;
    }
    if (clicks.count() != 1) {
        faults << QStringLiteral("action took another path than a click: ") + where;
    }
    QApplication::processEvents();
    if (node->role() != QAccessible::PageTab || alive.isNull() || picker.isNull()) {
        return;
    }
    int lit = 0;
    for (QAbstractButton* segment :
         picker->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        lit += segment->isChecked() ? 1 : 0;
    }
    if (lit != 1 || !alive->isChecked()) {
        faults << QStringLiteral("picker lights %1 segments after a press: ").arg(lit) + where;
    }
}

TEST(GalleryAccessibility, EveryPageNamesItsStopsAndReadsAndPressesItsCheckControls) {
    gallery::Registry registry;
    gallery::addAllPages(registry);
    std::set<QString> pressedKinds;
    for (const Page& page : registry.pages()) {
        const std::unique_ptr<QWidget> shown =
            gallery::show(page, gallery::sizeIn(page, gallery::windowSizes.front()), false);
        QApplication::processEvents();
        QStringList faults;
        walk(QAccessible::queryAccessibleInterface(shown.get()), page.name, faults);

        std::vector<QPointer<QAbstractButton>> checks;
        for (QAbstractButton* button : shown->findChildren<QAbstractButton*>()) {
            if (isCheckControl(*button) && button->isVisible()) {
                checks.emplace_back(button);
            }
        }
        for (const QPointer<QAbstractButton>& button : checks) {
            if (!button.isNull()) {
                checkStateOf(*button, page.name, faults);
            }
        }
        // The design system's own controls are pressed (stock boxes write settings and files).
        for (const QPointer<QAbstractButton>& button : checks) {
            if (button.isNull() || !button->isVisible() || !button->isEnabled() ||
                dynamic_cast<CheckControl*>(button.data()) == nullptr) {
                continue;
            }
            pressedKinds.insert(QString::fromLatin1(button->metaObject()->className()));
            const QString where = page.name + QStringLiteral(": ") +
                                  button->metaObject()->className() + QStringLiteral(" ") +
                                  button->text() + button->accessibleName();
            pressThroughTheBus(*button, where, faults);
            if (!button.isNull()) {
                checkStateOf(*button, where, faults);
            }
        }
        EXPECT_TRUE(faults.isEmpty()) << page.name.toStdString() << ":\n"
                                      << faults.join(QLatin1Char('\n')).toStdString();
    }
    // The pages hold group boxes and tab pickers to press (the switches' own test presses them
    // with a model behind).
    EXPECT_TRUE(pressedKinds.contains(QStringLiteral("brimvale::TriStateBox")));
    EXPECT_TRUE(pressedKinds.contains(QStringLiteral("QAbstractButton"))); // a picker's segment
    Appearance::setOverride(Appearance::Scheme::light);
}

// The name of a tab picker's segment is its label as shown, "&" and all, and it reads as a page
// tab, selected when lit.
TEST(GalleryAccessibility, TabSegmentsReadTheirLabelsAsShown) {
    gallery::Registry registry;
    gallery::addAllPages(registry);
    bool sawAmpersand = false;
    for (const Page& page : registry.pages()) {
        const std::unique_ptr<QWidget> shown =
            gallery::show(page, gallery::sizeIn(page, gallery::windowSizes.front()), false);
        QApplication::processEvents();
        for (QAbstractButton* button : shown->findChildren<QAbstractButton*>()) {
            const auto* control = dynamic_cast<const CheckControl*>(button);
            if (control == nullptr || control->accessibleRole() != QAccessible::PageTab) {
                continue;
            }
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(button);
            EXPECT_EQ(node->role(), QAccessible::PageTab) << page.name.toStdString();
            EXPECT_EQ(node->text(QAccessible::Name), button->text()) << page.name.toStdString();
            EXPECT_EQ(node->state().selected, button->isChecked()) << page.name.toStdString();
            sawAmpersand = sawAmpersand || button->text().contains(QLatin1Char('&'));
        }
    }
    EXPECT_TRUE(sawAmpersand) << "a label with \"&\" (Large & Old) shows on some page";
    Appearance::setOverride(Appearance::Scheme::light);
}

} // namespace
} // namespace brimvale
