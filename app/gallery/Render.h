#pragma once

#include "gallery/Registry.h"

#include <QImage>

namespace brimvale::gallery {

// Renders a page in light or dark: the page's widget on its module's backdrop and theme.
QImage render(const Page& page, bool dark);

} // namespace brimvale::gallery
