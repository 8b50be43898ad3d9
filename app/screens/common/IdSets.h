#pragma once

#include <QSet>
#include <QString>

#include <set>
#include <string>

namespace brimvale {

// The models keep checked items as sets of engine strings; the check-all buttons work with Qt
// strings. These convert between the two for identifiers that are text (task identifiers): the
// conversion changes bytes that are not UTF-8, so paths and asset identifiers, which are any
// bytes, never pass here (Check All over them works on a ListedItems instead).
QSet<QString> toQSet(const std::set<std::string>& ids);
std::set<std::string> toStdSet(const QSet<QString>& ids);

} // namespace brimvale
