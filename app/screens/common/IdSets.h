#pragma once

#include <QSet>
#include <QString>

#include <set>
#include <string>

namespace brimvale {

// The models keep checked items as sets of engine strings (paths, identifiers); the check-all
// buttons and tables work with Qt strings. These convert between the two.
QSet<QString> toQSet(const std::set<std::string>& ids);
std::set<std::string> toStdSet(const QSet<QString>& ids);

} // namespace brimvale
