/*
 * Builds the collator behind name order, and a one-off comparison with it that takes a fresh
 * collator on every call.
 */
#include "models/NameOrder.h"

#include <QLocale>

namespace brimvale {

QCollator nameCollator() {
    QLocale locale;
    if (locale.language() == QLocale::C) {
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    }
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

int compareNames(const QString& a, const QString& b) {
    return nameCollator().compare(a, b);
}

} // namespace brimvale
