#pragma once

#include <QStringList>

class QWidget;

namespace brimvale {

// Developer options of the program, looked at once the main window exists:
//   --screenshot=FILE      saves the screen as a PNG once the window has painted, then quits;
//   --report-first-paint   prints "painted rss=<bytes>" when the window first painted, then quits
//                          (the start-up benchmark reads it).
// Returns false when an option is malformed (the message went to standard error).
bool installStartupProbe(QWidget* window, const QStringList& arguments);

// The resident memory of this process in bytes (0 when it cannot be read).
long long residentBytes();

} // namespace brimvale
