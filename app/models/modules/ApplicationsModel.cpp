/*
 * Builds the Applications module from its three parts and gives its tabs and filters their labels.
 * Each label table pairs an enum case with untranslated text marked for translation. The lookups
 * translate when they run, so label gives and tabNamed expects text in the current language. The
 * constructor makes the inventory before the removals, which are given it, and wires the parts'
 * signals; the destructor finishes the parts in a fixed order.
 */
#include "models/modules/ApplicationsModel.h"

#include "models/kit/GuiThread.h"
#include "models/kit/Observe.h"

namespace brimvale {
namespace {

// The table's order is the order tabs() hands out.
const std::vector<std::pair<ApplicationsModel::Tab, const char*>>& tabLabels() {
    static const std::vector<std::pair<ApplicationsModel::Tab, const char*>> labels{
        {ApplicationsModel::Tab::uninstaller,
         QT_TRANSLATE_NOOP("ApplicationsModel", "Uninstaller")},
        {ApplicationsModel::Tab::leftovers, QT_TRANSLATE_NOOP("ApplicationsModel", "Leftovers")},
        {ApplicationsModel::Tab::updates, QT_TRANSLATE_NOOP("ApplicationsModel", "Updates")},
    };
    return labels;
}

const std::vector<std::pair<ApplicationsModel::Filter, const char*>>& filterLabels() {
    static const std::vector<std::pair<ApplicationsModel::Filter, const char*>> labels{
        {ApplicationsModel::Filter::all, QT_TRANSLATE_NOOP("ApplicationsModel", "All")},
        {ApplicationsModel::Filter::unused, QT_TRANSLATE_NOOP("ApplicationsModel", "Unused")},
        {ApplicationsModel::Filter::large, QT_TRANSLATE_NOOP("ApplicationsModel", "Large")},
        {ApplicationsModel::Filter::appImage, QT_TRANSLATE_NOOP("ApplicationsModel", "AppImage")},
        {ApplicationsModel::Filter::flatpak, QT_TRANSLATE_NOOP("ApplicationsModel", "Flatpak")},
        {ApplicationsModel::Filter::package,
         QT_TRANSLATE_NOOP("ApplicationsModel", "System package")},
    };
    return labels;
}

template <typename Case>
QString labelOf(const std::vector<std::pair<Case, const char*>>& labels, Case value) {
    // A case missing from the table gives an empty string.
    for (const auto& [each, text] : labels) {
        if (each == value) {
            return ApplicationsModel::tr(text);
        }
    }
    return {};
}

template <typename Case>
std::optional<Case> caseNamed(const std::vector<std::pair<Case, const char*>>& labels,
                              const QString& text) {
    // The text is compared with translated labels, so it must be in the current language; the
    // first match wins and unknown text gives none.
    for (const auto& [each, label] : labels) {
        if (ApplicationsModel::tr(label) == text) {
            return each;
        }
    }
    return std::nullopt;
}

template <typename Case>
std::vector<Case> casesOf(const std::vector<std::pair<Case, const char*>>& l) {
    std::vector<Case> cases;
    cases.reserve(l.size());
    // Keeps the order of the table.
    for (const auto& entry : l) {
        cases.push_back(entry.first);
    }
    return cases;
}

} // namespace

const std::vector<ApplicationsModel::Tab>& ApplicationsModel::tabs() {
    // Built once, on the first call.
    static const std::vector<Tab> cases = casesOf(tabLabels());
    return cases;
}

const std::vector<ApplicationsModel::Filter>& ApplicationsModel::filters() {
    static const std::vector<Filter> cases = casesOf(filterLabels());
    return cases;
}

QString ApplicationsModel::label(Tab tab) {
    return labelOf(tabLabels(), tab);
}

QString ApplicationsModel::label(Filter filter) {
    return labelOf(filterLabels(), filter);
}

std::optional<ApplicationsModel::Tab> ApplicationsModel::tabNamed(const QString& text) {
    return caseNamed(tabLabels(), text);
}

std::optional<ApplicationsModel::Filter> ApplicationsModel::filterNamed(const QString& text) {
    return caseNamed(filterLabels(), text);
}

// Members initialize in declaration order, inventory_ before removals_, so *inventory_ exists when
// the removals take it; all three are Qt children of this model and are deleted after its
// destructor has finished them.
ApplicationsModel::ApplicationsModel(const EngineServices& engines, const Prefs& prefs,
                                     Scheduler& scheduler, QObject* parent)
    : QObject(parent), inventory_(new ApplicationsInventory(engines.apps, prefs, this)),
      removals_(new ApplicationsRemovals(engines, scheduler, *inventory_, this)),
      updates_(new ApplicationsUpdates(engines.apps, this)) {
    connectParts();
}

ApplicationsModel::~ApplicationsModel() {
    // Every part stops and waits for its jobs while the whole model is still here, as what they
    // report reaches the others and the screens: the scan first, then the removals (whose jobs end
    // in the inventory), then the update check.
    inventory_->finish();
    removals_->finish();
    updates_->finish();
}

void ApplicationsModel::connectParts() {
    // The leftovers a scan finds are the removals' to list and check.
    connect(inventory_, &ApplicationsInventory::orphansFound, removals_,
            &ApplicationsRemovals::setOrphans);
    // What the rest of the application hears of the module; the panes bind to the parts.
    connect(inventory_, &ApplicationsInventory::appsChanged, this, &ApplicationsModel::appsChanged);
    // Signals forwarded as they are, so listeners of the model need not know the parts.
    connect(removals_, &ApplicationsRemovals::orphansChanged, this,
            &ApplicationsModel::orphansChanged);
    connect(removals_, &ApplicationsRemovals::removalStarted, this,
            &ApplicationsModel::removalStarted);
}

void ApplicationsModel::setTab(Tab tab) {
    setIfChanged(this, tab_, tab, &ApplicationsModel::tabChanged);
}

void ApplicationsModel::focus(std::optional<std::string> path) {
    assertGuiThread();
    // The inventory's focus changes before the removals load files, so the load follows the new
    // focus.
    inventory_->focus(std::move(path));
    removals_->loadFocusedFiles();
}

} // namespace brimvale
