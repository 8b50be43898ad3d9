#pragma once

#include <QString>
#include <QStringList>

namespace brimvale::desktopExec {

// The value of an "Exec=" key that runs exactly `command` (program first, then its arguments),
// ready to be written after "Exec=" in a desktop entry file. An argument holding a reserved
// character (space, quotes, "$", "`", "\", ";", ...) is put in double quotes with `"`, "`", "$"
// and "\" escaped by a backslash; every "%" is doubled so that no field code is expanded; and the
// string escapes of the file format follow ("\" as "\\", newline as "\n", tab as "\t").
QString value(const QStringList& command);

} // namespace brimvale::desktopExec
