#pragma once

#include <QString>

namespace brimvale {

// Where the system's symbol font package (fonts-material-design-icons-iconfont) puts the font,
// below a data folder such as /usr/share.
inline constexpr const char* packagedSymbolFont =
    "fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

// The symbol font file to load: the font package's copy in the first data folder holding one
// (XDG_DATA_HOME, then each of XDG_DATA_DIRS); otherwise the copy built into the program, when
// the build carries one (BRIMVALE_BUNDLE_SYMBOL_FONT); empty when there is neither.
QString symbolFontFile();

} // namespace brimvale
