/*
 * Gathers the texts a person or screen reader meets in a widget tree, and builds the full set of
 * gallery pages to read them from. textsOf visits the root and every descendant, takes strings by
 * widget type, and adds the tool tip, accessible name and description, and window title common to
 * all widgets. Each text is tagged "page: class (what)". collectModel recurses through an item
 * view's model for row texts and headers. screenPages runs each module's page adder on one
 * Registry.
 */
#include "ScreenTexts.h"

#include "design/text/TextView.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <array>

namespace brimvale::testsupport {
namespace {

// Skips blank or whitespace-only texts, but stores the text untrimmed so the report shows it as it
// appears on screen.
void addText(std::vector<Found>& out, const QString& text, const QString& where) {
    if (!text.trimmed().isEmpty()) {
        out.push_back({text, where});
    }
}

void collectModel(std::vector<Found>& out, const QAbstractItemModel& model,
                  const QModelIndex& parent, const QString& where) {
    const int rows = model.rowCount(parent);
    // Reads at most 200 rows under each parent, so a long model costs a bounded number of reads
    // per level.
    for (int row = 0; row < rows && row < 200; ++row) {
        for (int column = 0; column < model.columnCount(parent); ++column) {
            const QModelIndex index = model.index(row, column, parent);
            for (const int role :
                 {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(Qt::AccessibleTextRole)}) {
                const QVariant value = index.data(role);
                // Only values convertible to a string are read. Each of the three roles adds its
                // own entry, so a row whose tooltip repeats its display text appears twice.
                if (value.canConvert<QString>()) {
                    addText(out, value.toString(), where + QStringLiteral(" (row)"));
                }
            }
            // Descends only through column 0, and only where the model reports children. Nesting
            // depth is not limited here.
            if (column == 0 && model.hasChildren(index)) {
                collectModel(out, model, index, where);
            }
        }
    }
    // headerData takes no parent index, so each nested level reached by recursion adds the same
    // header texts again.
    for (int column = 0; column < model.columnCount(parent); ++column) {
        addText(out, model.headerData(column, Qt::Horizontal).toString(),
                where + QStringLiteral(" (header)"));
    }
}

} // namespace

std::vector<Found> textsOf(const QWidget& root, const QString& page) {
    std::vector<Found> out;
    // findChildren searches recursively by default. The root is appended so its own tool tip,
    // title and other texts are read too.
    auto widgets = root.findChildren<QWidget*>();
    widgets.push_back(const_cast<QWidget*>(&root));
    for (const QWidget* widget : widgets) {
        const QString where = page + QStringLiteral(": ") + widget->metaObject()->className();
        // These checks are independent, not else-if. A widget that casts to several of these types
        // contributes a text for each.
        if (const auto* view = qobject_cast<const TextView*>(widget)) {
            addText(out, view->text(), where);
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            addText(out, button->text(), where);
        }
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            addText(out, label->text(), where);
        }
        if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
            addText(out, edit->placeholderText(), where);
        }
        if (const auto* items = qobject_cast<const QAbstractItemView*>(widget);
            items != nullptr && items->model() != nullptr) {
            // An empty QModelIndex stands for the model's top level, where the walk starts.
            collectModel(out, *items->model(), {}, where);
        }
        addText(out, widget->toolTip(), where + QStringLiteral(" (tool tip)"));
        addText(out, widget->accessibleName(), where + QStringLiteral(" (accessible name)"));
        addText(out, widget->accessibleDescription(),
                where + QStringLiteral(" (accessible description)"));
        addText(out, widget->windowTitle(), where + QStringLiteral(" (title)"));
    }
    return out;
}

// Pages are added in the order of this array, and each adder appends its pages to the same
// Registry.
gallery::Registry screenPages() {
    gallery::Registry made;
    constexpr std::array adders{
        &gallery::addSmartScanPages,   &gallery::addCleanupPages,   &gallery::addPhotosPages,
        &gallery::addClutterPages,     &gallery::addSpaceLensPages, &gallery::addApplicationsPages,
        &gallery::addPerformancePages, &gallery::addSettingsPages,  &gallery::addMenuBarPanelPages,
        &gallery::addShellPages,
    };
    for (const auto add : adders) {
        add(made);
    }
    return made;
}

} // namespace brimvale::testsupport
