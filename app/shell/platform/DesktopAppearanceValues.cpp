// The settings portal's values as the application reads them; kept apart from the calls to the
// portal so that they can be tried on any value without a bus.
#include "shell/platform/DesktopAppearance.h"

#include <QDBusVariant>
#include <QRegularExpression>

namespace brimvale {

QVariant DesktopAppearance::unwrapped(QVariant value) {
    while (value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}

std::optional<Appearance::Scheme> DesktopAppearance::schemeOf(const QVariant& value) {
    bool whole = false;
    const uint number = unwrapped(value).toUInt(&whole);
    if (!whole) {
        return std::nullopt;
    }
    switch (number) {
    case 1:
        return Appearance::Scheme::dark;
    case 2:
        return Appearance::Scheme::light;
    default:
        return std::nullopt;
    }
}

QString DesktopAppearance::familyOfFontName(const QString& description) {
    // "Family[,Family...] [style words] [size]": the first family, without what follows it.
    QString family = description.section(QLatin1Char(','), 0, 0).trimmed();
    static const QRegularExpression size(QStringLiteral("\\s+\\d+(\\.\\d+)?(px)?$"));
    family.remove(size);
    static const QRegularExpression style(
        QStringLiteral("\\s+(Thin|Ultra-Light|Extra-Light|Light|Semi-Light|Book|Regular|Normal|"
                       "Medium|Semi-Bold|Demi-Bold|Bold|Ultra-Bold|Extra-Bold|Heavy|Black|"
                       "Italic|Oblique|Small-Caps|Condensed|Expanded)$"),
        QRegularExpression::CaseInsensitiveOption);
    while (family.contains(style)) {
        family.remove(style);
    }
    return family.trimmed();
}

} // namespace brimvale
