#pragma once

#include <string>

namespace brimvale::crashRecorder {

// Records crashes of this process on this computer, and nowhere else. Once installed, a fatal
// signal (SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL) or an exception that nobody catches writes a
// small report "crash-<epoch>-<pid>.txt" into `folder` (made when needed) while recording is on,
// then lets the process end as it would have without the recorder. With recording off nothing is
// written. Installing again only changes the folder and the version written.
void install(const std::string& folder, const std::string& version);

// Switches recording on or off; takes effect at once, also from another thread.
void setEnabled(bool on);
bool isEnabled();

} // namespace brimvale::crashRecorder
