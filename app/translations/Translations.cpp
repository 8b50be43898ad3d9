/*
 * Finds the program's catalogues under the base name brimvale in the resource folder :/i18n, and
 * installs them on the running application, English first and then the user's language over it.
 */
#include "translations/Translations.h"

#include <QCoreApplication>

#include <memory>

namespace brimvale::translations {
namespace {

const QString catalogueName = QStringLiteral("brimvale");
const QString catalogueFolder = QStringLiteral(":/i18n");

void installLoaded(const QLocale& locale) {
    auto translator = std::make_unique<QTranslator>();
    if (!load(*translator, locale)) {
        return;
    }
    // Once it is parented to the application, the translator lives on after this function; when
    // loading fails, the unique_ptr deletes it instead.
    translator->setParent(QCoreApplication::instance());
    QCoreApplication::installTranslator(translator.release());
}

} // namespace

bool load(QTranslator& translator, const QLocale& locale) {
    return translator.load(locale, catalogueName, QStringLiteral("_"), catalogueFolder);
}

void install(const QLocale& locale) {
    // The last installed answers first: English below, the user's language over it.
    installLoaded(QLocale(QLocale::English));
    // English and the C locale would only repeat the English catalogue.
    if (locale.language() != QLocale::English && locale.language() != QLocale::C) {
        installLoaded(locale);
    }
}

} // namespace brimvale::translations
