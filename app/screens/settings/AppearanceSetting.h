#pragma once

#include "design/style/Appearance.h"

#include <QString>

namespace brimvale {

class Prefs;

// The user's appearance choice (System, Light or Dark), kept in the settings
// (`setting::appearance`) as "system", "light" or "dark"; any other stored text reads as System.
namespace appearancesetting {

Appearance::Preference read(Prefs& prefs);
void write(Prefs& prefs, Appearance::Preference preference);

// The word shown for a choice: "System", "Light", "Dark".
QString label(Appearance::Preference preference);

// Gives Appearance the stored choice now and after every change of it.
void follow(Prefs& prefs);

} // namespace appearancesetting
} // namespace brimvale
