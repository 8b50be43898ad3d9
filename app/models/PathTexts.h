#pragma once

#include <QByteArrayView>
#include <QString>
#include <QUrl>

#include <string>
#include <string_view>

namespace brimvale::pathtexts {

// A file name is any string of bytes, so a path is kept as the engine's bytes everywhere a file is
// named (selections, removals, reveals); these are the only ways a path becomes Qt text.

// A path or a file name as the user reads it, always on one line: its bytes read as UTF-8 and made
// one line by `oneLine`. For showing only: the text may name another file or none, so it is never
// turned back into a path.
QString shown(QByteArrayView path);
// A name on one line, each character that would break the line or draw nothing replaced by a mark
// the interface font draws: a line break (newline, carriage return, the other breaks) by "↵", any
// other control character by its picture (a tab U+2409, DEL U+2421), a byte that was not UTF-8 or a
// C1 control by U+FFFD; each mark the font lacks falls back to the next ("?" at the last, and
// always without a GUI application, whose font it would ask).
QString oneLine(QString text);
// The path to look a file's icon up by: the shown path, or "/" for a folder whose shown path names
// no folder (odd bytes or characters in it), so that it keeps a folder's icon.
QString iconPath(const std::string& path);
// The path with the home folder written "~", for showing (see `shown`).
QString abbreviated(std::string_view path);
// The "file:" address of exactly these bytes, for handing the file to the desktop.
QUrl fileUrl(const std::string& path);

} // namespace brimvale::pathtexts
