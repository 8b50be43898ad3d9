#pragma once

#include <QProxyStyle>

namespace brimvale {

// The widget style of every window: Fusion, except that the overflow icons of menu bars and tool
// bars are read from their image files when first painted rather than when a bar is made
// (reading them loads the image reader plug-ins, which the first window would otherwise wait
// for), and that the buttons of dialogs carry their words alone on every desktop, never the icon
// theme's signs (a red cross on Cancel beside a red destructive button). Stock check boxes,
// sliders, pop-up boxes and spin boxes with the keyboard focus draw the accent focus ring the
// design system's own controls draw, in place of Fusion's faint frame.
class ApplicationStyle final : public QProxyStyle {
public:
    ApplicationStyle();

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace brimvale
