// Each kind of switch, box, stepper, slider, pop-up and picker segment on a gallery page draws the
// accent focus ring when it has the focus: the page is painted with the control unfocused and
// focused, and the focused picture must add pixels of the control's accent in and around it. Stock
// boxes, sliders, pop-ups and steppers are held to the same ring as the design system's own
// controls.
#include "gallery/Registry.h"
#include "gallery/Render.h"

#include "app/widget-support/WidgetProbe.h"
#include "design/access/CheckAccessibility.h"
#include "design/style/Appearance.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>

namespace brimvale {
namespace {

using gallery::Page;
using testsupport::colorDistance;

// The band the ring runs in: the control's own rect and a few pixels around it.
constexpr int ringReach = 4;

// Pixels of the control's accent that its focus adds in and around it.
int ringPixels(QWidget& window, QWidget& control) {
    control.clearFocus();
    QApplication::processEvents();
    const QImage before = testsupport::grab(window);
    control.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    if (!control.hasFocus()) {
        return -1;
    }
    const QImage after = testsupport::grab(window);
    QColor accent = control.palette().color(QPalette::Active, QPalette::Highlight);
    accent.setAlpha(255);
    const QRect band = QRect(control.mapTo(&window, QPoint(0, 0)), control.size())
                           .adjusted(-ringReach, -ringReach, ringReach, ringReach)
                           .intersected(after.rect());
    int added = 0;
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = band.left(); x <= band.right(); ++x) {
            if (colorDistance(after.pixelColor(x, y), accent) <= 6 &&
                colorDistance(before.pixelColor(x, y), accent) > 6) {
                ++added;
            }
        }
    }
    return added;
}

// A control the keyboard stops at and that shows whole, to be looked at.
bool isShownStop(const QWidget& widget) {
    return widget.isVisible() && widget.isEnabled() && (widget.focusPolicy() & Qt::TabFocus) &&
           !widget.visibleRegion().isEmpty() &&
           widget.visibleRegion().boundingRect() == widget.rect();
}

TEST(GalleryFocusRing, EachKindOfSwitchBoxStepperAndPickerDrawsTheAccentRing) {
    // The kinds whose ring is drawn by the style (stock boxes, sliders, pop-ups) or by the control
    // itself (switches, group boxes, steppers, tab segments).
    const std::set<QString> ringed{"brimvale::Toggle",
                                   "brimvale::TriStateBox",
                                   "brimvale::SymbolButton",
                                   "QCheckBox",
                                   "QSlider",
                                   "QComboBox",
                                   "QAbstractButton"};
    gallery::Registry registry;
    gallery::addAllPages(registry);
    std::set<QString> kinds;
    for (const Page& page : registry.pages()) {
        const std::unique_ptr<QWidget> shown =
            gallery::show(page, gallery::sizeIn(page, gallery::windowSizes.front()), false);
        QApplication::processEvents();
        QApplication::setActiveWindow(shown.get());
        std::vector<QPointer<QWidget>> stops;
        for (QWidget* each : shown->findChildren<QWidget*>()) {
            const QString kind = QString::fromLatin1(each->metaObject()->className());
            // Of the plain buttons, the tab pickers' segments.
            if (ringed.contains(kind) && (kind != QStringLiteral("QAbstractButton") ||
                                          dynamic_cast<CheckControl*>(each) != nullptr)) {
                stops.emplace_back(each);
            }
        }
        for (const QPointer<QWidget>& stop : stops) {
            if (stop.isNull() || !isShownStop(*stop)) {
                continue;
            }
            const QString kind = QString::fromLatin1(stop->metaObject()->className());
            kinds.insert(kind);
            // A ring crosses the control at least on two sides, two pixels wide.
            EXPECT_GE(ringPixels(*shown, *stop), 16)
                << page.name.toStdString() << ": " << kind.toStdString() << " "
                << stop->accessibleName().toStdString();
        }
    }
    for (const QString& kind : ringed) {
        EXPECT_TRUE(kinds.contains(kind)) << kind.toStdString();
    }
    Appearance::setOverride(Appearance::Scheme::light);
}

} // namespace
} // namespace brimvale
