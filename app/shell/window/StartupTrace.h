#pragma once

class QWidget;

namespace brimvale::startupTrace {

// Marks on the way from main() to the main window's first frame. With BRIMVALE_STARTUP_TRACE set
// in the environment, each mark prints "startup <ms since the first mark> <what>" on standard
// error; without it a mark costs a flag test and prints nothing.
void mark(const char* what);

// Marks the window's first paint event ("first paint") and the moment after it was handled
// ("first frame").
void watchFirstPaint(QWidget* window);

} // namespace brimvale::startupTrace
