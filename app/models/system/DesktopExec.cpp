/*
 * Builds a desktop entry Exec value from a command: each argument is quoted when needed and its
 * percent signs doubled, the arguments are joined by spaces, and the file format's string escapes
 * are applied to the whole line last.
 */
#include "models/system/DesktopExec.h"

#include <algorithm>

namespace brimvale::desktopExec {
namespace {

bool isReserved(QChar c) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

// One argument under the quoting rules of the key.
QString quoted(const QString& argument) {
    // An empty argument is quoted too, so it stays one argument as "".
    const bool needsQuotes =
        argument.isEmpty() || std::any_of(argument.begin(), argument.end(), isReserved);
    QString out;
    if (needsQuotes) {
        out += QLatin1Char('"');
    }
    for (const QChar c : argument) {
        if (needsQuotes && (c == QLatin1Char('"') || c == QLatin1Char('`') ||
                            c == QLatin1Char('$') || c == QLatin1Char('\\'))) {
            out += QLatin1Char('\\');
        }
        out += c;
        // Doubled whether quoted or not: 50% becomes 50%%.
        if (c == QLatin1Char('%')) {
            out += QLatin1Char('%');
        }
    }
    if (needsQuotes) {
        out += QLatin1Char('"');
    }
    return out;
}

// The string escapes every value of the file format takes, applied over the quoting.
QString escapedForFile(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\')) {
            out += QStringLiteral("\\\\");
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
        } else if (c == QLatin1Char('\t')) {
            out += QStringLiteral("\\t");
        } else if (c == QLatin1Char('\r')) {
            out += QStringLiteral("\\r");
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString value(const QStringList& command) {
    QStringList parts;
    parts.reserve(command.size());
    for (const QString& argument : command) {
        parts << quoted(argument);
    }
    // Escaping runs after joining, so a backslash added by quoting is doubled again: the argument
    // a"b is quoted as "a\"b" and written as "a\\"b".
    return escapedForFile(parts.join(QLatin1Char(' ')));
}

} // namespace brimvale::desktopExec
