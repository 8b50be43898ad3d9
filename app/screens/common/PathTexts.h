#pragma once

#include <QByteArrayView>
#include <QString>
#include <QUrl>

#include <string>
#include <string_view>

namespace brimvale::pathtexts {

// A file name is any string of bytes, so a path is kept as the engine's bytes everywhere a file is
// named (selections, removals, reveals); these are the only ways a path becomes Qt text.

// A path or a file name as the user reads it: its bytes read as UTF-8, each byte that is not shown
// as U+FFFD. For showing only: the text may name another file or none, so it is never turned back
// into a path.
QString shown(QByteArrayView path);
// The path with the home folder written "~", for showing (see `shown`).
QString abbreviated(std::string_view path);
// The "file:" address of exactly these bytes, for handing the file to the desktop.
QUrl fileUrl(const std::string& path);

} // namespace brimvale::pathtexts
