/*
 * Gives the sidebar's module list and its rows their accessible roles through a Qt accessibility
 * factory. install registers sidebarFactory with QAccessible once per process, and each
 * SidebarModuleList calls it when constructed. The factory then hands out a RowAccessible for each
 * SidebarRow and a plain page-tab-list interface for the list itself. For any other object it
 * returns null, so Qt falls back to its other factories.
 */
#include "shell/sidebar/SidebarAccessibility.h"

#include "shell/sidebar/Sidebar.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace brimvale {
namespace {

// A row as a page tab: named by its module, its badge as the description; selected while its
// module shows; pressing it shows the module.
class RowAccessible final : public QAccessibleWidget {
public:
    explicit RowAccessible(SidebarRow* row) : QAccessibleWidget(row, QAccessible::PageTab) {}

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
        case QAccessible::Name:
            return row()->text();
        case QAccessible::Description:
            return row()->badgeText();
        default:
            return QAccessibleWidget::text(kind);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        // Selected mirrors the row's checked state, which tracks the shown module; selectable
        // tells assistive tools the tab can be chosen.
        state.selected = row()->isChecked();
        return state;
    }
    QStringList actionNames() const override {
        // Press is listed first, ahead of the base widget's own actions.
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            // click() goes through the same clicked signal as a mouse press, so an assistive press
            // selects the module just as a click does.
            row()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    // The cast holds because sidebarFactory builds this interface only for objects qobject_cast
    // confirmed as a SidebarRow.
    SidebarRow* row() const { return static_cast<SidebarRow*>(widget()); }
};

QAccessibleInterface* sidebarFactory(const QString&, QObject* object) {
    // The class-name argument is ignored; the object's own type picks the interface.
    if (auto* row = qobject_cast<SidebarRow*>(object)) {
        return new RowAccessible(row);
    }
    if (auto* list = qobject_cast<SidebarModuleList*>(object)) {
        return new QAccessibleWidget(list, QAccessible::PageTabList,
                                     SidebarModuleList::tr("Modules"));
    }
    return nullptr;
}

} // namespace

SidebarModuleList::SidebarModuleList(QWidget* parent) : QWidget(parent) {
    sidebarAccessibility::install();
}

namespace sidebarAccessibility {

void install() {
    // A function-local static runs its initializer once, even under concurrent first calls, so the
    // factory is never installed twice.
    static const bool installed = [] {
        QAccessible::installFactory(&sidebarFactory);
        return true;
    }();
    (void)installed;
}

} // namespace sidebarAccessibility

} // namespace brimvale
