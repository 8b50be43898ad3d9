/*
 * Maps the appearance preference to the words stored in Prefs and the labels shown to the user. It
 * reads the stored value back leniently and keeps Appearance in step with it.
 */
#include "screens/settings/AppearanceSetting.h"

#include "models/Prefs.h"

#include <QCoreApplication>

namespace brimvale::appearancesetting {
namespace {

// System, and any value outside the three cases, falls through to "system".
QString word(Appearance::Preference preference) {
    switch (preference) {
    case Appearance::Preference::light:
        return QStringLiteral("light");
    case Appearance::Preference::dark:
        return QStringLiteral("dark");
    case Appearance::Preference::system:
        break;
    }
    return QStringLiteral("system");
}

} // namespace

Appearance::Preference read(Prefs& prefs) {
    // Trimmed and lowercased first, so " Dark " reads as dark; only light and dark are matched,
    // and everything else, an empty value included, is System.
    const QString stored = prefs.value(setting::appearance).trimmed().toLower();
    for (const auto preference : {Appearance::Preference::light, Appearance::Preference::dark}) {
        if (stored == word(preference)) {
            return preference;
        }
    }
    return Appearance::Preference::system;
}

void write(Prefs& prefs, Appearance::Preference preference) {
    prefs.set(setting::appearance, word(preference));
}

QString label(Appearance::Preference preference) {
    switch (preference) {
    case Appearance::Preference::light:
        return QCoreApplication::translate("AppearanceSetting", "Light");
    case Appearance::Preference::dark:
        return QCoreApplication::translate("AppearanceSetting", "Dark");
    case Appearance::Preference::system:
        break;
    }
    return QCoreApplication::translate("AppearanceSetting", "System");
}

void follow(Prefs& prefs) {
    Appearance::setPreference(read(prefs));
    // Prefs is both sender and context, so the connection lasts as long as prefs does; each call
    // to follow adds one more connection.
    QObject::connect(&prefs, &Prefs::changed, &prefs, [&prefs](const QString& changed) {
        if (changed == setting::appearance.name) {
            Appearance::setPreference(read(prefs));
        }
    });
}

} // namespace brimvale::appearancesetting
