#include "design/look/ApplicationLook.h"

#include "design/access/CheckAccessibility.h"
#include "design/look/ApplicationStyle.h"
#include "design/style/Appearance.h"
#include "design/style/Fonts.h"
#include "design/style/Metrics.h"
#include "design/style/StockPalettes.h"

#include <QApplication>
#include <QFontDatabase>

#include <algorithm>

namespace brimvale {

QString interfaceFontFamily(const QString& wished) {
    QString fallback = QStringLiteral("DejaVu Sans");
    if (wished.trimmed().isEmpty()) {
        return fallback;
    }
    const QStringList families = QFontDatabase::families();
    const auto found = std::find_if(families.begin(), families.end(), [&](const QString& family) {
        return family.compare(wished.trimmed(), Qt::CaseInsensitive) == 0;
    });
    return found != families.end() ? *found : fallback;
}

void applyApplicationLook(const QString& family) {
    auto* style = new ApplicationStyle();
    style->setParent(qApp); // goes with the application
    QApplication::setStyle(style);
    QFont font(interfaceFontFamily(family));
    font.setPointSizeF(Fonts::pointSizeFor(metrics::type::body));
    QApplication::setFont(font);
    // After the style, which resets the palettes of classes of widgets.
    stockpalettes::apply(Appearance::palette());
    // Before any window is read: stock check boxes read as check controls too.
    checkAccessibility::install();
}

} // namespace brimvale
