#include "screens/common/PathTexts.h"

#include "host/walker/Paths.h"
#include "platform/desktop/Desktop.h"

#include <QByteArray>

namespace brimvale::pathtexts {

QString shown(QByteArrayView path) {
    return QString::fromUtf8(path);
}

QString abbreviated(std::string_view path) {
    return shown(ferrow::paths::abbreviatedPath(path));
}

QUrl fileUrl(const std::string& path) {
    return QUrl::fromEncoded(QByteArray::fromStdString(ferrow::platform::fileUri(path)),
                             QUrl::StrictMode);
}

} // namespace brimvale::pathtexts
