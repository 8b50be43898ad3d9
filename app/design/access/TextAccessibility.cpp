#include "design/access/TextAccessibility.h"

#include "design/chrome/FlowChips.h"
#include "design/results/SizeText.h"
#include "design/text/TextView.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <optional>

namespace brimvale::textAccessibility {
namespace {

// The property that marks a widget read as text by its accessible name.
constexpr char readAsTextProperty[] = "brimvaleReadAsText";

// The text a painted text widget shows; null for any other object.
std::optional<QString> shownText(const QObject* object) {
    if (object->property(readAsTextProperty).toBool()) {
        return static_cast<const QWidget*>(object)->accessibleName();
    }
    if (const auto* chip = qobject_cast<const Chip*>(object)) {
        return chip->text();
    }
    if (const auto* view = qobject_cast<const TextView*>(object)) {
        return view->text();
    }
    if (const auto* size = qobject_cast<const SizeText*>(object)) {
        return size->text();
    }
    return std::nullopt;
}

// A painted text as static text: its name is its text unless an accessible name was given.
class PaintedText final : public QAccessibleWidget {
public:
    explicit PaintedText(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return shownText(widget()).value_or(QString());
        }
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* paintedTextFactory(const QString&, QObject* object) {
    if (!shownText(object)) {
        return nullptr;
    }
    return new PaintedText(static_cast<QWidget*>(object));
}

} // namespace

void install() {
    static const bool installed = [] {
        QAccessible::installFactory(&paintedTextFactory);
        return true;
    }();
    (void)installed;
}

void readAsText(QWidget* widget) {
    install();
    widget->setProperty(readAsTextProperty, true);
}

void announceChange(QWidget* text) {
    if (QAccessible::isActive()) {
        QAccessibleEvent event(text, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace brimvale::textAccessibility
