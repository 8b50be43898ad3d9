#pragma once

#include <QStringList>

class QWidget;

namespace brimvale::gallery {

// The texts of the design system's widgets under `root` that show less than all of themselves
// now: text views that elide or are cut (TextView::isTruncated; paths elided in the middle
// excepted), round scan buttons whose label overflows the disc, buttons narrower than their label
// and table headers whose section is narrower than its title. One line each, naming the
// widget's class and its text.
QStringList truncatedTexts(const QWidget& root);

} // namespace brimvale::gallery
