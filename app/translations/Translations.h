#pragma once

#include <QLocale>
#include <QTranslator>

namespace brimvale::translations {

// Loads the built-in catalogue of `locale`'s language (brimvale_de for German) into `translator`;
// false when the program has none for it.
[[nodiscard]] bool load(QTranslator& translator, const QLocale& locale);

// Installs on the running application the English catalogue, which gives counted texts their
// forms ("1 item", "2 items"), then the catalogue of `locale`'s language over it, when there is
// one. A text that language leaves untranslated, or a language without a catalogue, shows in
// English. The translators live as long as the application.
void install(const QLocale& locale = QLocale());

} // namespace brimvale::translations
