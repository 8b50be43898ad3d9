#pragma once

#include "gallery/Registry.h"

#include <QImage>
#include <QSize>

#include <array>
#include <memory>

class QWidget;

namespace brimvale::gallery {

// The window sizes every screen must hold its texts at: the default and the smallest.
inline constexpr std::array windowSizes{QSize(1180, 760), QSize(980, 640)};

// The size a page takes when the window is `window` large: a screen gets the room beside the
// sidebar, the window page all of it, any other page its own size.
QSize sizeIn(const Page& page, QSize window);

// The page's widget on its module's backdrop and theme, in light or dark, laid out at `size` and
// shown off screen.
std::unique_ptr<QWidget> show(const Page& page, QSize size, bool dark);

// The picture of the page shown at `size` in light or dark, once the icons it asked for are in.
QImage render(const Page& page, QSize size, bool dark);

} // namespace brimvale::gallery
