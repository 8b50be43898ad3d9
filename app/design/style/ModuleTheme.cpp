/*
 * Maps each module to its gradient colours and symbol. A chosen theme is stored as a dynamic
 * property on a container widget, and any widget can find it by walking up through its parents.
 * set() and clear() write the property and repaint the container and every descendant, so widgets
 * that read of() while painting pick up the change. of() returns the nearest stored theme, or
 * fallback() when none is found.
 */
#include "design/style/ModuleTheme.h"

#include <QVariant>
#include <QWidget>

namespace brimvale {

namespace {

// The dynamic property name shared by set(), clear() and of(); storing a ModuleTheme in a QVariant
// relies on the Q_DECLARE_METATYPE in the header.
constexpr auto themeProperty = "brimvaleModuleTheme";

} // namespace

QLinearGradient ModuleTheme::gradient() const {
    // Object mode maps the unit square onto the bounds of whatever is filled. Colours are resolved
    // when the gradient is built, so it does not follow later changes to what resolve() returns.
    QLinearGradient gradient(0, 0, 1, 1);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, start.resolve());
    gradient.setColorAt(1, end.resolve());
    return gradient;
}

ModuleTheme theme(Module module) {
    switch (module) {
    case Module::smartScan:
        return {fixedColor(0x5B4CF0), fixedColor(0xE0408F), QStringLiteral("sparkles")};
    case Module::cleanup:
        return {fixedColor(0x1DB45A), fixedColor(0x0E9AA0), QStringLiteral("trash")};
    case Module::photos:
        return {fixedColor(0xF0468F), fixedColor(0x9B3CF0),
                QStringLiteral("photo.on.rectangle.angled")};
    case Module::clutter:
        return {fixedColor(0xF5A30B), fixedColor(0xEA5A0C), QStringLiteral("doc.on.doc")};
    case Module::spaceLens:
        return {fixedColor(0x8A3FF0), fixedColor(0x2F6BEB), QStringLiteral("circle.circle")};
    case Module::applications:
        return {fixedColor(0x1E8FE0), fixedColor(0x10C2D8), QStringLiteral("square.grid.2x2")};
    case Module::performance:
        return {fixedColor(0xE5333F), fixedColor(0xFB7A5C),
                QStringLiteral("gauge.with.dots.needle.67percent")};
    case Module::settings:
        return {fixedColor(0x8E8E9A), fixedColor(0x55555F), QStringLiteral("gearshape.fill")};
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer.
    return theme(Module::smartScan);
}

const ModuleTheme& ThemeScope::fallback() {
    // Built once on the first call and returned by reference from then on.
    static const ModuleTheme smartScan = theme(Module::smartScan);
    return smartScan;
}

bool ThemeScope::set(QWidget* container, const ModuleTheme& theme) {
    const QVariant current = container->property(themeProperty);
    // Uses the defaulted ==, which compares both colour pairs and the symbol; an equal theme skips
    // the repaint of the whole subtree.
    if (current.isValid() && current.value<ModuleTheme>() == theme) {
        return false;
    }
    container->setProperty(themeProperty, QVariant::fromValue(theme));
    container->update();
    // findChildren searches recursively by default, so every descendant is repainted, not only
    // direct children.
    for (QWidget* child : container->findChildren<QWidget*>()) {
        child->update();
    }
    return true;
}

void ThemeScope::clear(QWidget* container) {
    // An invalid QVariant removes the dynamic property, so of() passes over this container.
    container->setProperty(themeProperty, QVariant());
    container->update();
    for (QWidget* child : container->findChildren<QWidget*>()) {
        child->update();
    }
}

ModuleTheme ThemeScope::of(const QWidget* widget) {
    // The widget's own property is checked first, then each parent in turn; a null widget goes
    // straight to the fallback.
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const QVariant value = w->property(themeProperty);
        if (value.isValid()) {
            return value.value<ModuleTheme>();
        }
    }
    return fallback();
}

} // namespace brimvale
