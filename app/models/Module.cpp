#include "models/Module.h"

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
    return {};
}

std::optional<Module> moduleFromRawValue(const QString& raw) {
    for (const Module module : modules::allCases) {
        if (rawValue(module) == raw) {
            return module;
        }
    }
    return std::nullopt;
}

QString title(Module module) {
    switch (module) {
    case Module::smartScan:
        return QStringLiteral("Smart Scan");
    case Module::cleanup:
        return QStringLiteral("Cleanup");
    case Module::photos:
        return QStringLiteral("Photos");
    case Module::clutter:
        return QStringLiteral("My Clutter");
    case Module::spaceLens:
        return QStringLiteral("Space Lens");
    case Module::applications:
        return QStringLiteral("Applications");
    case Module::performance:
        return QStringLiteral("Performance");
    case Module::settings:
        return QStringLiteral("Settings");
    }
    return {};
}

} // namespace brimvale
