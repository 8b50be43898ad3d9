#pragma once

#include <QString>

#include <array>
#include <optional>

namespace brimvale {

// The modules of the main window, in sidebar order.
enum class Module {
    smartScan,
    cleanup,
    photos,
    clutter,
    spaceLens,
    applications,
    performance,
    settings
};

namespace modules {

// Every module in declared order.
inline constexpr std::array<Module, 8> allCases{
    Module::smartScan, Module::cleanup,      Module::photos,      Module::clutter,
    Module::spaceLens, Module::applications, Module::performance, Module::settings};

// The seven tool modules: every module but Settings, order kept.
inline constexpr std::array<Module, 7> tools{
    Module::smartScan, Module::cleanup,      Module::photos,     Module::clutter,
    Module::spaceLens, Module::applications, Module::performance};

} // namespace modules

// The raw value ("smartScan", "cleanup", ...), which is also the module's identity.
QString rawValue(Module module);
// The module whose raw value equals the text exactly; none for any other text.
std::optional<Module> moduleFromRawValue(const QString& raw);
// The display title ("Smart Scan", "My Clutter", ...).
QString title(Module module);

} // namespace brimvale
