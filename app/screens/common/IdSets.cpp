/*
 * Copies identifier sets between std::set<std::string> and QSet<QString>, converting each string
 * between UTF-8 bytes and QString one at a time.
 */
#include "screens/common/IdSets.h"

namespace brimvale {

QSet<QString> toQSet(const std::set<std::string>& ids) {
    QSet<QString> set;
    set.reserve(static_cast<qsizetype>(ids.size()));
    for (const std::string& id : ids) {
        set.insert(QString::fromStdString(id));
    }
    return set;
}

std::set<std::string> toStdSet(const QSet<QString>& ids) {
    std::set<std::string> set;
    // std::set puts the identifiers back in byte order, whatever order the hash holds them in.
    for (const QString& id : ids) {
        set.insert(id.toStdString());
    }
    return set;
}

} // namespace brimvale
