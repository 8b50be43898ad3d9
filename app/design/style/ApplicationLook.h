#pragma once

namespace brimvale {

// Sets the widget style and the body font (13 pixels) that every window of the program uses;
// called once, right after the QApplication is made.
void applyApplicationLook();

} // namespace brimvale
