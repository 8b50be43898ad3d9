/*
 * Registers an accessibility factory that builds a CheckAccessible for each CheckControl and each
 * QCheckBox. Constructing any CheckControl installs the factory, so it is in place before the bus
 * first asks about such a button. CheckAccessible reads the shown state through shownStateOf and
 * offers a toggle or press action that goes through click(). announceState lets owners tell the
 * bus when that state changes.
 */
#include "design/access/CheckAccessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QCheckBox>

namespace brimvale {

CheckControl::CheckControl() {
    // Every construction calls install, but the static guard inside it registers the factory only
    // the first time.
    checkAccessibility::install();
}

namespace checkAccessibility {
namespace {

// The state a check control or check box shows: on, off or partly (none).
std::optional<bool> shownStateOf(const QAbstractButton* button) {
    // CheckControl is not a QObject, so dynamic_cast finds it; its own shownState takes precedence
    // over the button's checked flag.
    if (const auto* control = dynamic_cast<const CheckControl*>(button)) {
        return control->shownState();
    }
    if (const auto* box = qobject_cast<const QCheckBox*>(button)) {
        if (box->checkState() == Qt::PartiallyChecked) {
            return std::nullopt;
        }
        return box->checkState() == Qt::Checked;
    }
    // Any other button is read from its plain checked flag, so it is never reported as partly
    // checked.
    return button->isChecked();
}

class CheckAccessible final : public QAccessibleWidget {
public:
    CheckAccessible(QAbstractButton* button, QAccessible::Role role)
        : QAccessibleWidget(button, role) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            const QString given = widget()->accessibleName();
            // The text as the control shows it: painted without mnemonics, so "&" stays.
            return given.isEmpty() ? button()->text() : given;
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const std::optional<bool> shown = shownStateOf(button());
        if (role() == QAccessible::PageTab) {
            state.selectable = true;
            // A page tab also reports itself as selected, so the bus sees the picked segment as
            // the selected tab; a partly state counts as not selected.
            state.selected = shown.value_or(false);
        }
        state.checkable = true;
        state.checked = shown.value_or(false);
        // Mixed is set only when there is no value, for example a QCheckBox in
        // Qt::PartiallyChecked.
        state.checkStateMixed = !shown.has_value();
        return state;
    }

    QStringList actionNames() const override {
        // The control's own action is listed first, ahead of the base class's actions.
        return QStringList{ownAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction() || action == toggleAction()) {
            // The path of a mouse click or Space: the owner decides and the control shows what
            // the model then holds.
            if (button()->isEnabled()) {
                // A disabled button ignores the action, as it would ignore a mouse click.
                button()->click();
            }
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == ownAction()) {
            return {QStringLiteral("Space")};
        }
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    // The static_cast holds because checkFactory builds this interface only for QAbstractButton
    // objects.
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
    QString ownAction() const {
        return role() == QAccessible::PageTab ? pressAction() : toggleAction();
    }
};

QAccessibleInterface* checkFactory(const QString&, QObject* object) {
    auto* button = qobject_cast<QAbstractButton*>(object);
    if (button == nullptr) {
        return nullptr;
    }
    // Any other button gets null, which leaves it to the other accessibility factories.
    if (const auto* control = dynamic_cast<const CheckControl*>(button)) {
        return new CheckAccessible(button, control->accessibleRole());
    }
    if (qobject_cast<QCheckBox*>(button) != nullptr) {
        return new CheckAccessible(button, QAccessible::CheckBox);
    }
    return nullptr;
}

} // namespace

void install() {
    // A function-local static runs the lambda once per process, however many constructors call
    // install.
    static const bool installed = [] {
        QAccessible::installFactory(&checkFactory);
        return true;
    }();
    (void)installed;
}

void announceState(QAbstractButton* button) {
    QAccessible::State changed;
    // Both flags are marked as changed, so listeners reread the checked and mixed states whichever
    // of them moved.
    changed.checked = true;
    changed.checkStateMixed = true;
    QAccessibleStateChangeEvent event(button, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace checkAccessibility
} // namespace brimvale
