#pragma once

class QWidget;

namespace brimvale::inView {

// Whether all of `widget` lies inside every widget holding it, so none of it is scrolled or
// clipped out of sight.
[[nodiscard]] bool whole(const QWidget& widget);

// Scrolls each scroll area holding `widget` so that it shows whole (as far as room allows).
void bring(QWidget& widget);

} // namespace brimvale::inView
