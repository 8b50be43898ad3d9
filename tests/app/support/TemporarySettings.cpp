/*
 * A settings file in its own temporary folder, optionally seeded with INI text, read back through
 * fresh QSettings or Prefs objects.
 */
#include "app/support/TemporarySettings.h"

#include "models/Prefs.h"

namespace brimvale::testsupport {

// folder_ is declared before path_, so it already exists when path_ is built from it.
TemporarySettings::TemporarySettings(std::string_view iniText) : path_(folder_ / "settings.ini") {
    if (!iniText.empty()) {
        ferrow::testsupport::writeFile(path_, iniText);
    }
}

std::unique_ptr<QSettings> TemporarySettings::open() const {
    return std::make_unique<QSettings>(QString::fromStdString(path_), QSettings::IniFormat);
}

std::unique_ptr<Prefs> TemporarySettings::prefs() const {
    return std::make_unique<Prefs>(open());
}

} // namespace brimvale::testsupport
