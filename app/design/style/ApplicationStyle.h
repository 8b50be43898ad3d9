#pragma once

#include <QProxyStyle>

namespace brimvale {

// The widget style of every window: Fusion, except that the overflow icons of menu bars and tool
// bars are read from their image files when first painted rather than when a bar is made.
// Reading them loads the image reader plug-ins, which the first window would otherwise wait for.
class ApplicationStyle final : public QProxyStyle {
public:
    ApplicationStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace brimvale
