/*
 * Maps each Module to a fixed raw value used as its identity and to a translated display title.
 * moduleFromRawValue inverts rawValue by searching allCases, so the two stay consistent as long as
 * the raw values stay distinct.
 */
#include "models/Module.h"

#include <QCoreApplication>

namespace brimvale {

QString rawValue(Module module) {
    switch (module) {
    case Module::smartScan:
        return QStringLiteral("smartScan");
    case Module::cleanup:
        return QStringLiteral("cleanup");
    case Module::photos:
        return QStringLiteral("photos");
    case Module::clutter:
        return QStringLiteral("clutter");
    case Module::spaceLens:
        return QStringLiteral("spaceLens");
    case Module::applications:
        return QStringLiteral("applications");
    case Module::performance:
        return QStringLiteral("performance");
    case Module::settings:
        return QStringLiteral("settings");
    }
    // Reached only by a value outside the enumerators; the empty text matches no module.
    return {};
}

std::optional<Module> moduleFromRawValue(const QString& raw) {
    // An exact, case-sensitive match: "SmartScan" or " cleanup" gives none.
    for (const Module module : modules::allCases) {
        if (rawValue(module) == raw) {
            return module;
        }
    }
    return std::nullopt;
}

// Translated in the "Module" context; the raw values are never translated, since they are the
// module's identity.
QString title(Module module) {
    switch (module) {
    case Module::smartScan:
        return QCoreApplication::translate("Module", "Smart Scan");
    case Module::cleanup:
        return QCoreApplication::translate("Module", "Cleanup");
    case Module::photos:
        return QCoreApplication::translate("Module", "Photos");
    case Module::clutter:
        return QCoreApplication::translate("Module", "My Clutter");
    case Module::spaceLens:
        return QCoreApplication::translate("Module", "Space Lens");
    case Module::applications:
        return QCoreApplication::translate("Module", "Applications");
    case Module::performance:
        return QCoreApplication::translate("Module", "Performance");
    case Module::settings:
        return QCoreApplication::translate("Module", "Settings");
    }
    return {};
}

} // namespace brimvale
