#pragma once

#include <QPalette>

namespace brimvale::stockpalettes {

// Gives the widgets Qt makes as windows of their own (menus, tool tips, the lists of combo
// boxes, message boxes, file choosers and other dialogs) the design palette: they take the
// application's palette rather than their parent's, which is the platform's.
void apply(const QPalette& design);

// Whether those widgets have `design` now (a new application palette drops them).
bool inForce(const QPalette& design);

} // namespace brimvale::stockpalettes
